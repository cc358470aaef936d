#pragma once

#include "Platform/NotificationService.h"
#include "Platform/ToastService.h"

#include <QDBusConnection>
#include <QDBusPendingCall>
#include <QHash>
#include <QObject>
#include <QSet>

#include <memory>

class QDBusMessage;
class QDBusPendingCallWatcher;

// Desktop notifications through the freedesktop Notifications service on the session bus. One client
// serves both platform interfaces, because a toast shown through one must be closable and
// activatable through the other: it keeps which server id shows which tag and which payload.
//
// Start-up creates one, hands its two views to ToastService::install and NotificationService::install
// and, once the texts are loaded, sets the localized action label.
class FreedesktopNotifications : public QObject,
                                 public std::enable_shared_from_this<FreedesktopNotifications> {
    Q_OBJECT

public:
    static std::shared_ptr<FreedesktopNotifications>
    create(QDBusConnection connection = QDBusConnection::sessionBus());

    // The two interfaces, both backed by this client.
    std::unique_ptr<ToastService> toastService();
    std::unique_ptr<NotificationService> notificationService();

    // The label of the default action; some servers show it as a button or menu entry.
    void setActionLabel(QString label) { _actionLabel = std::move(label); }
    // The desktop file name (without ".desktop") servers may use for the icon and grouping.
    void setDesktopEntry(QString entry) { _desktopEntry = std::move(entry); }

    void show(Toast toast);
    QCoro::Task<bool> initialize(NotificationService::ActivationHandler onActivation);
    QCoro::Task<void> cancel(qint64 id);
    QCoro::Task<void> cancelAll();

signals:
    // The user clicked one of this client's notifications; the activation handler runs right after.
    void activated();

private slots:
    void onActionInvoked(uint serverId, const QString &actionKey);
    void onNotificationClosed(uint serverId, uint reason);

private:
    explicit FreedesktopNotifications(QDBusConnection connection);

    void queryCapabilities();
    void send(const Toast &toast);
    void onNotifyFinished(QDBusPendingCallWatcher *watcher, const Toast &toast);
    void sendWaiting(const QString &tag);
    QDBusPendingCall startClose(uint serverId);
    static void logCloseFailure(const QDBusMessage &reply);
    void forget(uint serverId);
    void forgetAll();
    void reportUnavailable(const QString &reason);

    struct Shown {
        QString tag;
        QJsonObject payload;
    };

    QDBusConnection _connection;
    QString _actionLabel = QStringLiteral("open tavuna");
    QString _desktopEntry;
    NotificationService::ActivationHandler _onActivation;
    bool _signalsConnected = false;
    bool _unavailableReported = false;
    bool _serverInterpretsMarkup = true;

    QHash<QString, uint> _idByTag;
    QHash<uint, Shown> _shownById;
    // A Notify per tag is on its way: the next toast of that tag waits for its id so that it replaces
    // it instead of showing a second notification. Only the latest waiting toast is worth showing.
    QSet<QString> _tagsInFlight;
    QHash<QString, Toast> _waitingByTag;
    // Tags cancelled while their Notify was on its way: closed as soon as the server tells the id.
    QSet<QString> _cancelledInFlight;
};
