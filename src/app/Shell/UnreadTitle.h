#pragma once

#include "EventBus/Notifier.h"

#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QWindow>

// The unread part of the window's title, "(3) " for three chats with unread messages, and the
// window's request for attention when a message arrives while another window is active. Muted
// chats count in the title, as on the Chats tab, but ask for no attention.
class UnreadTitle : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QWindow *window READ window WRITE setWindow NOTIFY windowChanged)
    Q_PROPERTY(int count READ count NOTIFY countChanged)
    Q_PROPERTY(QString prefix READ prefix NOTIFY countChanged)

public:
    explicit UnreadTitle(QObject *parent = nullptr);
    ~UnreadTitle() override;

    QWindow *window() const { return _window; }
    void setWindow(QWindow *window);
    int count() const { return _count; }
    QString prefix() const;

    // The unread messages of chats that are not muted, over all chats.
    static qint64 unreadMessages();

signals:
    void windowChanged();
    void countChanged();
    // Emitted as the window is asked to draw the user's attention.
    void attentionRequested();

private:
    void update();

    QPointer<QWindow> _window;
    int _count = 0;
    qint64 _messages = 0;
    NotifierCallback _onBadges;
};
