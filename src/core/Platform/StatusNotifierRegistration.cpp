/*
 * Registers the tray entry with the StatusNotifierWatcher and keeps one flag: whether a host is
 * there to show it. start() subscribes first and then announces. A successful announcement and
 * each host signal lead to a fresh property query, whose reply sets the flag; a failed call or the
 * watcher leaving the bus clears it.
 */
#include "Platform/StatusNotifierRegistration.h"

#include "Logging/LogCategories.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QDBusVariant>

namespace {
const auto watcherPath = QStringLiteral("/StatusNotifierWatcher");
const auto watcherInterface = QStringLiteral("org.kde.StatusNotifierWatcher");
// A call left unanswered for 5 seconds finishes as an error, which both reply handlers count as no
// panel.
constexpr int callTimeoutMs = 5000;
} // namespace

StatusNotifierRegistration::StatusNotifierRegistration(QDBusConnection bus, QString itemService,
                                                       QObject *parent)
    : QObject(parent)
    , _bus(std::move(bus))
    , _itemService(std::move(itemService)) {}

void StatusNotifierRegistration::start() {
    // Watching begins before the first announcement, so a watcher that appears in between is not
    // missed.
    _watcherWatch = new QDBusServiceWatcher(
        watcherService, _bus,
        QDBusServiceWatcher::WatchForRegistration | QDBusServiceWatcher::WatchForUnregistration, this);
    connect(_watcherWatch, &QDBusServiceWatcher::serviceRegistered, this,
            &StatusNotifierRegistration::announce);
    connect(_watcherWatch, &QDBusServiceWatcher::serviceUnregistered, this, [this] {
        qCWarning(lcDesktop).noquote() << "tray: the panel's watcher went away";
        setHostAvailable(false);
    });
    // The slot is looked up by its name at run time: onHostsChanged must stay a declared slot, and
    // renaming it breaks this without a compile error.
    for (const char *signal : {"StatusNotifierHostRegistered", "StatusNotifierHostUnregistered"})
        _bus.connect(watcherService, watcherPath, watcherInterface, QString::fromLatin1(signal), this,
                     SLOT(onHostsChanged()));
    announce();
}

void StatusNotifierRegistration::announce() {
    QDBusMessage call = QDBusMessage::createMethodCall(watcherService, watcherPath, watcherInterface,
                                                       QStringLiteral("RegisterStatusNotifierItem"));
    call << _itemService;
    // A panel that does not run is not started for an entry.
    call.setAutoStartService(false);
    auto *pending = new QDBusPendingCallWatcher(_bus.asyncCall(call, callTimeoutMs), this);
    connect(pending, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher *finished) {
        // Deleted later because this runs inside the object's own signal.
        finished->deleteLater();
        if (finished->isError()) {
            qCWarning(lcDesktop).noquote()
                << "tray: no panel to show the entry:" << finished->error().message();
            setHostAvailable(false);
            return;
        }
        // Success only proves that a watcher took the entry; whether a host displays it has to be
        // asked separately.
        onHostsChanged();
    });
}

// A host came or went; whether any is left only the watcher knows.
void StatusNotifierRegistration::onHostsChanged() {
    QDBusMessage call = QDBusMessage::createMethodCall(watcherService, watcherPath,
                                                       QStringLiteral("org.freedesktop.DBus.Properties"),
                                                       QStringLiteral("Get"));
    call << watcherInterface << QStringLiteral("IsStatusNotifierHostRegistered");
    call.setAutoStartService(false);
    auto *pending = new QDBusPendingCallWatcher(_bus.asyncCall(call, callTimeoutMs), this);
    connect(pending, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher *finished) {
        finished->deleteLater();
        const QDBusPendingReply<QDBusVariant> reply = *finished;
        setHostAvailable(!reply.isError() && reply.value().variant().toBool());
    });
}

void StatusNotifierRegistration::setHostAvailable(bool available) {
    // The flag starts as false, so a first answer of "no panel" emits nothing. Owners read
    // hostAvailable() for the initial state.
    if (_hostAvailable == available)
        return;
    _hostAvailable = available;
    qCDebug(lcDesktop).noquote() << (available ? "tray: a panel shows the entry"
                                               : "tray: no panel shows the entry");
    emit hostAvailableChanged(available);
}
