#pragma once

#include <QDBusConnection>
#include <QDBusContext>
#include <QObject>
#include <QVariantMap>

// One main window per desktop session. The first start owns the application id as a name on the
// session bus and serves org.freedesktop.Application under it; a later start finds the name taken,
// asks the owner to show its window and ends.
class SingleInstance : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Application")

public:
    enum class Role {
        primary,   // this process owns the name
        secondary, // another process owns it
        alone,     // no session bus: nobody can be asked, so every start stands alone
    };

    explicit SingleInstance(QDBusConnection bus = QDBusConnection::sessionBus());
    ~SingleInstance() override;

    // Serves the interface, then asks for the name: a start racing this one never finds the name
    // without the interface behind it.
    Role claim();
    // From a secondary: asks the primary to show its window, handing on the launcher's activation
    // token. False (logged) when the primary did not answer.
    bool activatePrimary();
    // Whether a main window owns the name on this bus.
    static bool isPrimaryRunning(const QDBusConnection &bus = QDBusConnection::sessionBus());

public slots:
    // The interface on the bus. Opening files and actions are not offered: both only show the window.
    Q_SCRIPTABLE void Activate(const QVariantMap &platformData);
    Q_SCRIPTABLE void Open(const QStringList &uris, const QVariantMap &platformData);
    Q_SCRIPTABLE void ActivateAction(const QString &actionName, const QVariantList &parameter,
                                     const QVariantMap &platformData);

signals:
    // Another start, the launcher or the desktop asked for the window.
    void activationRequested(const QVariantMap &platformData);

private:
    QDBusConnection _bus;
    bool _served = false;
};
