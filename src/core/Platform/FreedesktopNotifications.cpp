#include "Platform/FreedesktopNotifications.h"

#include "Logging/LogCategories.h"

#include <QCoroSignal>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QJsonDocument>

namespace {
const auto serverName = QStringLiteral("org.freedesktop.Notifications");
const auto serverPath = QStringLiteral("/org/freedesktop/Notifications");
const auto serverInterface = QStringLiteral("org.freedesktop.Notifications");
const auto appName = QStringLiteral("tavuna");
const auto defaultAction = QStringLiteral("default");
// Calls are never waited for on the caller's side, but cancelling awaits its answer: a server that
// hangs must not hold that up for D-Bus's default of 25 seconds.
constexpr int callTimeoutMs = 5000;
// Let the server choose how long the notification stays.
constexpr int serverDefaultTimeout = -1;

QDBusMessage methodCall(const QString &method) {
    return QDBusMessage::createMethodCall(serverName, serverPath, serverInterface, method);
}

// Message text is shown as it was written: a server that interprets body markup must not turn a
// "<b>" typed by a chat partner into bold text, a link or an image.
QString escapeBodyMarkup(QString text) {
    return text.replace('&', QStringLiteral("&amp;"))
        .replace('<', QStringLiteral("&lt;"))
        .replace('>', QStringLiteral("&gt;"));
}

QString categoryFor(const QString &channel) {
    // Chat messages and service notifications are received messages; an event reminder has no
    // standard category, so it gets a vendor one.
    return channel == QStringLiteral("notificationChannelEvents") ? QStringLiteral("x-tavuna.event")
                                                                  : QStringLiteral("im.received");
}

QCoro::Task<QDBusMessage> finished(QDBusPendingCall call) {
    // A watcher of a call that has already finished still reports it, from the event loop.
    QDBusPendingCallWatcher watcher(call);
    co_await qCoro(&watcher, &QDBusPendingCallWatcher::finished);
    co_return watcher.reply();
}

class FreedesktopToastService : public ToastService {
public:
    explicit FreedesktopToastService(std::shared_ptr<FreedesktopNotifications> client)
        : _client(std::move(client)) {}
    void show(const Toast &toast) override { _client->show(toast); }
    void setActionLabel(const QString &label) override { _client->setActionLabel(label); }

private:
    std::shared_ptr<FreedesktopNotifications> _client;
};

class FreedesktopNotificationService : public NotificationService {
public:
    explicit FreedesktopNotificationService(std::shared_ptr<FreedesktopNotifications> client)
        : _client(std::move(client)) {}

    // Each task holds the client, so it outlives a service that is replaced while a call is waiting.
    QCoro::Task<bool> initialize(ActivationHandler onActivation) override {
        auto client = _client;
        co_return co_await client->initialize(std::move(onActivation));
    }
    QCoro::Task<void> cancel(qint64 id) override {
        auto client = _client;
        co_await client->cancel(id);
    }
    QCoro::Task<void> cancelAll() override {
        auto client = _client;
        co_await client->cancelAll();
    }
    // Freedesktop servers cannot start an application from a notification; activations arrive only
    // while it runs.
    QCoro::Task<std::optional<QString>> launchPayload() override { co_return std::nullopt; }

private:
    std::shared_ptr<FreedesktopNotifications> _client;
};
} // namespace

std::shared_ptr<FreedesktopNotifications> FreedesktopNotifications::create(QDBusConnection connection) {
    return std::shared_ptr<FreedesktopNotifications>(new FreedesktopNotifications(std::move(connection)));
}

FreedesktopNotifications::FreedesktopNotifications(QDBusConnection connection)
    : _connection(std::move(connection)) {
    // Ids belong to one server process: after it goes away they may be handed out again for the
    // notifications of other programs, whose activations must not open our chats.
    auto *watcher =
        new QDBusServiceWatcher(serverName, _connection, QDBusServiceWatcher::WatchForOwnerChange, this);
    connect(watcher, &QDBusServiceWatcher::serviceOwnerChanged, this, [this] {
        forgetAll();
        queryCapabilities();
    });
}

std::unique_ptr<ToastService> FreedesktopNotifications::toastService() {
    return std::make_unique<FreedesktopToastService>(shared_from_this());
}

std::unique_ptr<NotificationService> FreedesktopNotifications::notificationService() {
    return std::make_unique<FreedesktopNotificationService>(shared_from_this());
}

QCoro::Task<bool> FreedesktopNotifications::initialize(NotificationService::ActivationHandler onActivation) {
    _onActivation = std::move(onActivation);
    if (!_signalsConnected) {
        _signalsConnected =
            _connection.connect(serverName, serverPath, serverInterface, QStringLiteral("ActionInvoked"),
                                this, SLOT(onActionInvoked(uint, QString))) &&
            _connection.connect(serverName, serverPath, serverInterface, QStringLiteral("NotificationClosed"),
                                this, SLOT(onNotificationClosed(uint, uint)));
        if (!_signalsConnected) {
            qCWarning(lcNotify).noquote() << "notifications: no session bus, activations are not reported (" +
                                                 _connection.lastError().message() + ")";
        }
        queryCapabilities();
    }
    co_return true;
}

void FreedesktopNotifications::queryCapabilities() {
    auto *watcher = new QDBusPendingCallWatcher(
        _connection.asyncCall(methodCall(QStringLiteral("GetCapabilities")), callTimeoutMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher *watcher) {
        watcher->deleteLater();
        QDBusPendingReply<QStringList> reply = *watcher;
        // Without an answer, escaping stays on: stray entities are a smaller harm than markup from
        // another user being interpreted.
        _serverInterpretsMarkup = reply.isError() || reply.value().contains(QStringLiteral("body-markup"));
    });
}

void FreedesktopNotifications::show(Toast toast) {
    if (_tagsInFlight.contains(toast.tag)) {
        // A newer toast of a cancelled tag shows again, replacing the one on its way.
        _cancelledInFlight.remove(toast.tag);
        QString tag = toast.tag;
        _waitingByTag.emplace(std::move(tag), std::move(toast));
        return;
    }
    send(toast);
}

void FreedesktopNotifications::send(const Toast &toast) {
    QVariantMap hints;
    hints.insert(QStringLiteral("category"), categoryFor(toast.channel));
    if (toast.imagePath && !toast.imagePath->isEmpty()) {
        hints.insert(QStringLiteral("image-path"), *toast.imagePath);
    }
    if (!_desktopEntry.isEmpty()) {
        hints.insert(QStringLiteral("desktop-entry"), _desktopEntry);
    }
    auto message = methodCall(QStringLiteral("Notify"));
    message << appName << _idByTag.value(toast.tag, 0u) << QString() << toast.title
            << (_serverInterpretsMarkup ? escapeBodyMarkup(toast.body) : toast.body)
            << QStringList{defaultAction, _actionLabel} << hints << serverDefaultTimeout;

    _tagsInFlight.insert(toast.tag);
    auto *watcher = new QDBusPendingCallWatcher(_connection.asyncCall(message, callTimeoutMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, toast](QDBusPendingCallWatcher *watcher) { onNotifyFinished(watcher, toast); });
}

void FreedesktopNotifications::onNotifyFinished(QDBusPendingCallWatcher *watcher, const Toast &toast) {
    watcher->deleteLater();
    _tagsInFlight.remove(toast.tag);
    QDBusPendingReply<uint> reply = *watcher;
    if (reply.isError()) {
        // This toast shows nothing, so nothing of it is left to close.
        _cancelledInFlight.remove(toast.tag);
        reportUnavailable(reply.error().name() + ": " + reply.error().message());
        sendWaiting(toast.tag);
        return;
    }
    _unavailableReported = false;

    const uint serverId = reply.value();
    const uint previousId = _idByTag.value(toast.tag, 0u);
    if (previousId != 0 && previousId != serverId) {
        _shownById.remove(previousId);
    }
    _idByTag.insert(toast.tag, serverId);
    _shownById.insert(serverId, Shown{toast.tag, toast.payload});

    if (_cancelledInFlight.remove(toast.tag)) {
        auto *closing = new QDBusPendingCallWatcher(startClose(serverId), this);
        connect(closing, &QDBusPendingCallWatcher::finished, this, [](QDBusPendingCallWatcher *closing) {
            closing->deleteLater();
            logCloseFailure(closing->reply());
        });
    }
    sendWaiting(toast.tag);
}

void FreedesktopNotifications::sendWaiting(const QString &tag) {
    if (auto waiting = _waitingByTag.find(tag); waiting != _waitingByTag.end()) {
        const Toast toast = std::move(*waiting);
        _waitingByTag.erase(waiting);
        send(toast);
    }
}

QCoro::Task<void> FreedesktopNotifications::cancel(qint64 id) {
    const auto tag = QString::number(id);
    _waitingByTag.remove(tag);
    if (_tagsInFlight.contains(tag)) {
        _cancelledInFlight.insert(tag);
    }
    const uint serverId = _idByTag.value(tag, 0u);
    if (serverId == 0) {
        co_return;
    }
    logCloseFailure(co_await finished(startClose(serverId)));
}

QCoro::Task<void> FreedesktopNotifications::cancelAll() {
    _waitingByTag.clear();
    _cancelledInFlight.unite(_tagsInFlight);
    QList<QDBusPendingCall> closing;
    for (const uint serverId : _shownById.keys()) {
        closing.append(startClose(serverId));
    }
    for (const auto &call : closing) {
        logCloseFailure(co_await finished(call));
    }
}

QDBusPendingCall FreedesktopNotifications::startClose(uint serverId) {
    // Forgotten right away: the server's NotificationClosed may come late or, from some servers, never.
    forget(serverId);
    auto message = methodCall(QStringLiteral("CloseNotification"));
    message << serverId;
    return _connection.asyncCall(message, callTimeoutMs);
}

void FreedesktopNotifications::logCloseFailure(const QDBusMessage &reply) {
    // A notification the server no longer shows is what closing wants; the failure changes nothing.
    if (reply.type() == QDBusMessage::ErrorMessage) {
        qCWarning(lcNotify).noquote() << "notifications: closing failed:" << reply.errorName();
    }
}

void FreedesktopNotifications::onActionInvoked(uint serverId, const QString &actionKey) {
    // Signals of the server reach every client on the bus, including those about other programs'
    // notifications.
    const auto shown = _shownById.constFind(serverId);
    if (shown == _shownById.constEnd() || actionKey != defaultAction || !_onActivation) {
        return;
    }
    emit activated();
    _onActivation(QString::fromUtf8(QJsonDocument(shown->payload).toJson(QJsonDocument::Compact)));
}

void FreedesktopNotifications::onNotificationClosed(uint serverId, uint /*reason*/) {
    forget(serverId);
}

void FreedesktopNotifications::forget(uint serverId) {
    const auto shown = _shownById.constFind(serverId);
    if (shown == _shownById.constEnd()) {
        return;
    }
    if (_idByTag.value(shown->tag) == serverId) {
        _idByTag.remove(shown->tag);
    }
    _shownById.erase(shown);
}

void FreedesktopNotifications::forgetAll() {
    _idByTag.clear();
    _shownById.clear();
}

void FreedesktopNotifications::reportUnavailable(const QString &reason) {
    if (_unavailableReported) {
        return;
    }
    _unavailableReported = true;
    qCWarning(lcNotify).noquote()
        << "notifications: no notification server took the toast; toasts are dropped until one does (" +
               reason + ")";
}
