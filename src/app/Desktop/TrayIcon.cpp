/*
 * Keeps two D-Bus objects, the entry and its menu, in step with the window and the unread count.
 * The constructor builds both and draws the first state, but only start() exports them, claims the
 * service name and hands that name to the registration. Badge and login events end in refresh(),
 * clicks go to WindowPresenter, and menu choices arrive in onMenuEntry(). The destructor withdraws
 * what start() put on the bus, guided by _served.
 */
#include "TrayIcon.h"

#include "Logging/LogCategories.h"
#include "TrayIconImage.h"
#include "WindowPresenter.h"

#include "EventBus/NotifierManager.h"
#include "Platform/DBusMenu.h"
#include "Platform/DesktopIdentity.h"
#include "Platform/StatusNotifierItem.h"
#include "Platform/StatusNotifierRegistration.h"

#include <QCoreApplication>
#include <QDBusConnectionInterface>
#include <QWindow>

namespace {
// The events after which the unread counts may differ: a recount, and signing in or out.
constexpr NotifierEvent countEvents[] = {NotifierEvent::badgesShouldUpdate, NotifierEvent::loginUpdated};

// Panels find entries under names of this form; the number keeps several entries of one process apart.
QString nextServiceName() {
    // Counted up before use: in process 4242 the first entry gets
    // org.kde.StatusNotifierItem-4242-1, the second ends in -2.
    static int entries = 0;
    return QStringLiteral("org.kde.StatusNotifierItem-%1-%2")
        .arg(QCoreApplication::applicationPid())
        .arg(++entries);
}
} // namespace

TrayIcon::TrayIcon(QWindow *window, QImage icon, std::function<int()> unreadCount, QDBusConnection bus,
                   QObject *parent)
    : QObject(parent)
    , _window(window)
    , _icon(std::move(icon))
    , _unreadCount(std::move(unreadCount))
    , _bus(std::move(bus))
    , _serviceName(nextServiceName())
    , _item(new StatusNotifierItem(DesktopIdentity::applicationId, QStringLiteral("tavuna"),
                                   QDBusObjectPath(DBusMenu::objectPath), this))
    , _menu(new DBusMenu({{openEntry, tr("Open")}, {quitEntry, tr("Quit")}}, this))
    , _onBadges(makeNotifierCallback([this] { refresh(); })) {
    connect(_item, &StatusNotifierItem::activated, this, [this] { WindowPresenter::toggle(_window); });
    connect(_menu, &DBusMenu::triggered, this, &TrayIcon::onMenuEntry);
    for (NotifierEvent event : countEvents)
        NotifierManager::defaultManager().addListener(event, _onBadges);
    refresh();
}

// _onBadges calls into this object, so it has to leave the notifier before the object goes;
// removal takes the same stored callback that the constructor added.
TrayIcon::~TrayIcon() {
    for (NotifierEvent event : countEvents)
        NotifierManager::defaultManager().removeListener(event, _onBadges);
    if (_served) {
        _bus.unregisterObject(StatusNotifierItem::objectPath);
        _bus.unregisterObject(DBusMenu::objectPath);
        _bus.interface()->unregisterService(_serviceName);
    }
}

bool TrayIcon::start() {
    registerStatusNotifierTypes();
    registerDBusMenuTypes();
    const auto exported = QDBusConnection::ExportScriptableSlots | QDBusConnection::ExportScriptableSignals |
                          QDBusConnection::ExportAllProperties;
    // Stops at the first failure. The connection is tested before interface() is used, and the
    // name is claimed last, so that whoever finds it finds both objects in place.
    _served = _bus.isConnected() && _bus.registerObject(StatusNotifierItem::objectPath, _item, exported) &&
              _bus.registerObject(DBusMenu::objectPath, _menu, exported) &&
              _bus.interface()->registerService(_serviceName).value() ==
                  QDBusConnectionInterface::ServiceRegistered;
    if (!_served) {
        qCWarning(lcDesktop).noquote() << "tray: cannot serve the entry:" << _bus.lastError().message();
        return false;
    }
    _registration = new StatusNotifierRegistration(_bus, _serviceName, this);
    // Connected before start(), so that a change reported while it runs is passed on too.
    connect(_registration, &StatusNotifierRegistration::hostAvailableChanged, this,
            &TrayIcon::hostAvailableChanged);
    _registration->start();
    return true;
}

bool TrayIcon::hostAvailable() const {
    return _registration && _registration->hostAvailable();
}

void TrayIcon::refresh() {
    const int count = qMax(0, _unreadCount());
    // The count is at least 0 here while _shownCount begins at -1, so the constructor's call draws
    // the icon even for 0.
    if (count == _shownCount)
        return;
    _shownCount = count;
    _item->setIcon(TrayIconImage::sizes(_icon, count));
    _item->setToolTip(toolTipText(count));
}

QString TrayIcon::toolTipText(int unreadCount) {
    if (unreadCount <= 0)
        return tr("Nothing unread");
    return tr("%n unread", nullptr, unreadCount);
}

void TrayIcon::onMenuEntry(int id) {
    if (id == openEntry)
        WindowPresenter::bringToFront(_window);
    else if (id == quitEntry)
        emit quitRequested();
}
