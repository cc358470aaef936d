#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QStringList>

// The desktop panel's side of the tray protocol on the private session bus: the watcher that tray
// entries announce themselves to, with or without a host (a panel that shows them). It answers from
// the event loop of the test's thread, like the client under test.
class FakeStatusNotifierWatcher : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierWatcher")
    Q_PROPERTY(QStringList RegisteredStatusNotifierItems READ registeredItems)
    Q_PROPERTY(bool IsStatusNotifierHostRegistered READ isHostRegistered)
    Q_PROPERTY(int ProtocolVersion READ protocolVersion)

public:
    explicit FakeStatusNotifierWatcher(bool hostRegistered);
    ~FakeStatusNotifierWatcher() override;

    QStringList registeredItems() const { return _items; }
    bool isHostRegistered() const { return _hostRegistered; }
    int protocolVersion() const { return 0; }

    // A panel starts or ends.
    void setHostRegistered(bool registered);
    // The panel's own connection, for calls to the entries as a panel makes them.
    QDBusConnection connection() const { return _connection; }

public slots:
    Q_SCRIPTABLE void RegisterStatusNotifierItem(const QString &service);
    Q_SCRIPTABLE void RegisterStatusNotifierHost(const QString &service);

signals:
    Q_SCRIPTABLE void StatusNotifierItemRegistered(const QString &service);
    Q_SCRIPTABLE void StatusNotifierHostRegistered();
    Q_SCRIPTABLE void StatusNotifierHostUnregistered();

private:
    QDBusConnection _connection;
    QStringList _items;
    bool _hostRegistered;
};
