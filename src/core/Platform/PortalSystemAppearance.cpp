#include "Platform/PortalSystemAppearance.h"

#include <QDBusMessage>
#include <QDBusVariant>
#include <QDebug>

namespace {
const auto portalService = QStringLiteral("org.freedesktop.portal.Desktop");
const auto portalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const auto settingsInterface = QStringLiteral("org.freedesktop.portal.Settings");
const auto appearanceNamespace = QStringLiteral("org.freedesktop.appearance");
const auto colorSchemeKey = QStringLiteral("color-scheme");
// The answer is waited for on the event loop; a portal that hangs must not freeze the window for long.
constexpr int callTimeoutMs = 500;

// Read wraps the value in one more variant than ReadOne; unwrap whatever nesting arrives.
QVariant unwrap(QVariant value) {
    while (value.userType() == qMetaTypeId<QDBusVariant>()) {
        value = qvariant_cast<QDBusVariant>(value).variant();
    }
    return value;
}
} // namespace

PortalSystemAppearance::PortalSystemAppearance()
    : _connection(QDBusConnection::sessionBus()) {}

PortalSystemAppearance::PortalSystemAppearance(QDBusConnection connection)
    : _connection(std::move(connection)) {}

Brightness PortalSystemAppearance::brightness() {
    if (!_connection.isConnected()) {
        return Brightness::light;
    }
    auto call = [&](const QString &method) {
        auto message = QDBusMessage::createMethodCall(portalService, portalPath, settingsInterface, method);
        message << appearanceNamespace << colorSchemeKey;
        return _connection.call(message, QDBus::Block, callTimeoutMs);
    };
    auto reply = call(QStringLiteral("ReadOne"));
    // Portals older than version 2 only have Read.
    if (reply.type() == QDBusMessage::ErrorMessage &&
        reply.errorName() == "org.freedesktop.DBus.Error.UnknownMethod") {
        reply = call(QStringLiteral("Read"));
    }
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
        return Brightness::light;
    }
    // The value is an unsigned 32-bit number; anything else is not an answer.
    const auto scheme = unwrap(reply.arguments().constFirst());
    const bool isNumber = scheme.userType() == QMetaType::UInt || scheme.userType() == QMetaType::Int;
    return isNumber && scheme.toInt() == 1 ? Brightness::dark : Brightness::light;
}
