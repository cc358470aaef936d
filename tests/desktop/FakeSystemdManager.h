#pragma once

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusObjectPath>
#include <QObject>
#include <QStringList>

// The user's systemd manager on the private session bus, as far as switching a timer goes: it
// records each call (method and arguments) and refuses the units it does not know, like the real one.
class FakeSystemdManager : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.systemd1.Manager")

public:
    explicit FakeSystemdManager(QStringList knownUnits);
    ~FakeSystemdManager() override;

    // Every call as "Method arg1 arg2", in the order received.
    const QStringList &calls() const { return _calls; }

public slots:
    Q_SCRIPTABLE bool EnableUnitFiles(const QStringList &files, bool runtime, bool force);
    Q_SCRIPTABLE void DisableUnitFiles(const QStringList &files, bool runtime);
    Q_SCRIPTABLE void Reload();
    Q_SCRIPTABLE QDBusObjectPath StartUnit(const QString &name, const QString &mode);
    Q_SCRIPTABLE QDBusObjectPath StopUnit(const QString &name, const QString &mode);

private:
    bool known(const QString &unit);
    QDBusObjectPath job();

    QDBusConnection _connection;
    QStringList _knownUnits;
    QStringList _calls;
    bool _started = false;
};
