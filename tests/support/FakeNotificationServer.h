#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QSet>
#include <QStringList>
#include <QVariantMap>

// A desktop notification server on the session bus ("org.freedesktop.Notifications"). It records
// every call it receives and lets a test play the user: activate a notification or dismiss it.
// It answers from the event loop of the thread it lives on, like the client under test, so the
// client must never wait for it while blocking that loop.
class FakeNotificationServer : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

public:
    struct NotifyCall {
        QString appName;
        uint replacesId;
        QString appIcon;
        QString summary;
        QString body;
        QStringList actions;
        QVariantMap hints;
        int expireTimeout;
        uint returnedId;
    };

    explicit FakeNotificationServer(QStringList capabilities = {"actions", "body", "body-markup"});
    ~FakeNotificationServer() override;

    const QList<NotifyCall> &notifyCalls() const { return _notifyCalls; }
    const QList<uint> &closeCalls() const { return _closeCalls; }
    bool isShown(uint id) const { return _shown.contains(id); }

    // The user clicks the notification (action "default") or one of its buttons.
    void invokeAction(uint id, const QString &actionKey);
    // The user dismisses the notification.
    void dismiss(uint id);

public slots:
    uint Notify(const QString &appName, uint replacesId, const QString &appIcon, const QString &summary,
                const QString &body, const QStringList &actions, const QVariantMap &hints, int expireTimeout);
    void CloseNotification(uint id);
    QStringList GetCapabilities();
    QString GetServerInformation(QString &vendor, QString &version, QString &specVersion);

signals:
    void ActionInvoked(uint id, const QString &actionKey);
    void NotificationClosed(uint id, uint reason);

private:
    QDBusConnection _connection;
    QStringList _capabilities;
    // Not starting at 1 keeps a test from passing by counting along with the server.
    uint _nextId = 41;
    QSet<uint> _shown;
    QList<NotifyCall> _notifyCalls;
    QList<uint> _closeCalls;
};

// Calls of one connection are answered in order, and the server's signals arrive in between: once
// this call of the client's own connection is answered, the server has taken every Notify the client
// sent before it, and the client has seen every signal the server sent before. Fails the test when
// no answer comes.
void syncWithNotificationServer();
