#include "Platform/PortalRequest.h"

namespace {
const auto requestInterface = QStringLiteral("org.freedesktop.portal.Request");
const auto responseSignal = QStringLiteral("Response");
} // namespace

PortalRequest::PortalRequest(QDBusConnection connection, QString portalService)
    : _connection(std::move(connection))
    , _portalService(std::move(portalService))
    , _portalWatcher(_portalService, _connection, QDBusServiceWatcher::WatchForUnregistration) {
    // A portal that goes away (it crashed, the session ends) would otherwise be waited for forever.
    connect(&_portalWatcher, &QDBusServiceWatcher::serviceUnregistered, this,
            [this] { onResponse(endedOtherwise, {}); });
}

QString PortalRequest::expectedPath(const QDBusConnection &connection, const QString &token) {
    // ":1.42" becomes "1_42".
    QString sender = connection.baseService();
    if (sender.startsWith(QLatin1Char(':')))
        sender.remove(0, 1);
    sender.replace(QLatin1Char('.'), QLatin1Char('_'));
    return QStringLiteral("/org/freedesktop/portal/desktop/request/%1/%2").arg(sender, token);
}

bool PortalRequest::listenAt(const QString &path) {
    if (path == _path)
        return true;
    stopListening();
    if (!_connection.connect(_portalService, path, requestInterface, responseSignal, this,
                             SLOT(onResponse(uint, QVariantMap))))
        return false;
    _path = path;
    return true;
}

void PortalRequest::stopListening() {
    if (_path.isEmpty())
        return;
    _connection.disconnect(_portalService, _path, requestInterface, responseSignal, this,
                           SLOT(onResponse(uint, QVariantMap)));
    _path.clear();
}

void PortalRequest::onResponse(uint response, const QVariantMap &results) {
    // One answer per request: a Response after the portal left, or a second one, is not another.
    if (_ended)
        return;
    _ended = true;
    stopListening();
    emit ended(response, results);
}
