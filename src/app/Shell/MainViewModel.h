#pragma once

#include "EventBus/Notifier.h"
#include "EventBus/NotifierManager.h"

#include <QObject>
#include <QQmlEngine>

// What the main window shows around its tabs and what it carries out for the rest of the
// application: whether to show the login form, the three unread counts, the signed-in user's
// picture, tab switches asked for by notifications, the version dialog and the return to the
// foreground. One exists per main window; it is the window's showTab handler while it lives.
class MainViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool hasLoginCredentials READ hasLoginCredentials NOTIFY stateChanged)
    Q_PROPERTY(int unreadChats READ unreadChats NOTIFY stateChanged)
    Q_PROPERTY(int unreadEvents READ unreadEvents NOTIFY stateChanged)
    Q_PROPERTY(int unreadNotifications READ unreadNotifications NOTIFY stateChanged)
    Q_PROPERTY(bool hasOwnUser READ hasOwnUser NOTIFY stateChanged)
    Q_PROPERTY(QString ownUserThumbnailUrl READ ownUserThumbnailUrl NOTIFY stateChanged)
    Q_PROPERTY(QString ownUserThumbnailText READ ownUserThumbnailText NOTIFY stateChanged)
    // The selected tab; every change is remembered on the event bus for a rebuild of the window.
    Q_PROPERTY(int currentIndex READ currentIndex WRITE setCurrentIndex NOTIFY currentIndexChanged)

public:
    explicit MainViewModel(QObject *parent = nullptr);
    ~MainViewModel() override;

    bool hasLoginCredentials() const;
    int unreadChats() const;
    int unreadEvents() const;
    int unreadNotifications() const;
    bool hasOwnUser() const;
    QString ownUserThumbnailUrl() const;
    QString ownUserThumbnailText() const;

    int currentIndex() const;
    void setCurrentIndex(int index);

    // Called once the window is shown: acts on the notification the application was started from.
    Q_INVOKABLE void windowShown();

signals:
    void stateChanged();
    void currentIndexChanged();
    // A notification asks for a tab and, with a chat id (0 = none), for that chat above the chat
    // list; the window hands both to Navigation.
    void tabChangeRequested(int tabIndex, int chatId);
    void versionDialogRequested(const QString &title, const QString &text);

private:
    void changeTab(int tabIndex, std::optional<int> detailId);
    void onApplicationStateChanged(Qt::ApplicationState state);

    NotifierManager::ShowTabHandler _showTab;
    NotifierCallback _onUpdate;
    NotifierCallback _onNewVersion;
};
