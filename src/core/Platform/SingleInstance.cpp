/*
 * Claims the application's name on the bus so that one process becomes the primary and a later
 * start can ask it to show itself. claim() exports the object and then requests the name; a start
 * told it is secondary can pass its activation data on with activatePrimary(), which arrives in
 * the primary's Activate() and leaves it as activationRequested. Where the bus is absent or
 * refuses a step, the claim yields alone.
 */
#include "Platform/SingleInstance.h"

#include "Logging/LogCategories.h"
#include "Platform/DesktopIdentity.h"

#include <QDBusConnectionInterface>
#include <QDBusError>
#include <QDBusMessage>

namespace {
const auto applicationInterface = QStringLiteral("org.freedesktop.Application");
// Long enough for a busy primary; a primary that does not answer within it is stuck.
constexpr int activateTimeoutMs = 2000;

// What the launcher handed this start so that the window it raises may take the focus.
QVariantMap platformDataFromEnvironment() {
    // An unset or empty variable leaves its key out, so the receiver never sees an empty token.
    QVariantMap data;
    if (const QString token = qEnvironmentVariable("XDG_ACTIVATION_TOKEN"); !token.isEmpty())
        data.insert(QStringLiteral("activation-token"), token);
    if (const QString startupId = qEnvironmentVariable("DESKTOP_STARTUP_ID"); !startupId.isEmpty())
        data.insert(QStringLiteral("desktop-startup-id"), startupId);
    return data;
}
} // namespace

SingleInstance::SingleInstance(QDBusConnection bus)
    : _bus(std::move(bus)) {}

SingleInstance::~SingleInstance() {
    if (_served)
        _bus.unregisterObject(DesktopIdentity::objectPath);
}

SingleInstance::Role SingleInstance::claim() {
    if (!_bus.isConnected()) {
        qCDebug(lcDesktop).noquote() << "single instance: no session bus, starting on its own";
        return Role::alone;
    }
    // The object is exported before the name is requested: once another start finds the name
    // taken, its Activate call already has an object to reach.
    _served = _bus.registerObject(DesktopIdentity::objectPath, this, QDBusConnection::ExportScriptableSlots);
    if (!_served) {
        qCWarning(lcDesktop).noquote() << "single instance: cannot serve" << DesktopIdentity::objectPath;
        return Role::alone;
    }
    // The bus grants the name to one caller, which settles two starts at the same moment. Without
    // queueing, the loser learns at once that it is secondary and does not inherit the name later.
    const auto reply = _bus.interface()->registerService(DesktopIdentity::applicationId,
                                                         QDBusConnectionInterface::DontQueueService,
                                                         QDBusConnectionInterface::DontAllowReplacement);
    if (!reply.isValid()) {
        qCWarning(lcDesktop).noquote()
            << "single instance: cannot ask for the name:" << reply.error().message();
        return Role::alone;
    }
    return reply.value() == QDBusConnectionInterface::ServiceRegistered ? Role::primary : Role::secondary;
}

bool SingleInstance::activatePrimary() {
    QDBusMessage call =
        QDBusMessage::createMethodCall(DesktopIdentity::applicationId, DesktopIdentity::objectPath,
                                       applicationInterface, QStringLiteral("Activate"));
    call << platformDataFromEnvironment();
    // If the primary quits between the claim and this call, the bus must not launch a new one; the
    // call fails and false is returned.
    call.setAutoStartService(false);
    const QDBusMessage reply = _bus.call(call, QDBus::Block, activateTimeoutMs);
    if (reply.type() == QDBusMessage::ErrorMessage) {
        qCWarning(lcDesktop).noquote()
            << "single instance: the running window did not answer:" << reply.errorMessage();
        return false;
    }
    return true;
}

bool SingleInstance::isPrimaryRunning(const QDBusConnection &bus) {
    // The connection is tested first because interface() gives a null pointer without one.
    return bus.isConnected() && bus.interface()->isServiceRegistered(DesktopIdentity::applicationId).value();
}

void SingleInstance::Activate(const QVariantMap &platformData) {
    emit activationRequested(platformData);
}

void SingleInstance::Open(const QStringList &uris, const QVariantMap &platformData) {
    if (!uris.isEmpty())
        qCDebug(lcDesktop).noquote() << "single instance: nothing to open for" << uris.size() << "addresses";
    emit activationRequested(platformData);
}

void SingleInstance::ActivateAction(const QString &actionName, const QVariantList &parameter,
                                    const QVariantMap &platformData) {
    // Replaces the empty success reply QtDBus would send by itself, so the caller learns that no
    // action ran.
    sendErrorReply(QDBusError::InvalidArgs, QStringLiteral("no action named %1").arg(actionName));
}
