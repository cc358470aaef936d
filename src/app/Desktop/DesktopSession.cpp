#include "DesktopSession.h"

#include "CloseToTray.h"
#include "Logging/LogCategories.h"
#include "TrayIcon.h"
#include "WindowPresenter.h"

#include "EntityManagers/ChatManager.h"
#include "EntityManagers/EventManager.h"
#include "EntityManagers/NotificationManager.h"
#include "Platform/DesktopIdentity.h"
#include "Platform/FreedesktopNotifications.h"
#include "Platform/SingleInstance.h"
#include "Settings/SettingsManager.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>

namespace {
// The same numbers as the badges of the window's tabs, together.
int totalUnreadCount() {
    return ChatManager::defaultManager().unreadChatsCount() +
           EventManager::defaultManager().unreadEventsCount() +
           NotificationManager::defaultManager().unreadNotificationsCount();
}
} // namespace

DesktopSession::DesktopSession()
    : _instance(std::make_unique<SingleInstance>()) {
    // Desktops match the window to its launcher entry by this name (Wayland, and X11 desktops that
    // read it); it must be set before the window is created.
    QGuiApplication::setDesktopFileName(DesktopIdentity::applicationId);
}

DesktopSession::~DesktopSession() = default;

std::optional<int> DesktopSession::handOverToRunningWindow() {
    if (_instance->claim() != SingleInstance::Role::secondary)
        return std::nullopt;
    qCDebug(lcDesktop).noquote() << "single instance: a window runs already, asking it to show itself";
    return _instance->activatePrimary() ? 0 : 1;
}

void DesktopSession::attach(QQmlApplicationEngine &engine, FreedesktopNotifications *notifications) {
    connect(&engine, &QQmlApplicationEngine::objectCreated, this, [this, notifications](QObject *root) {
        attach(qobject_cast<QQuickWindow *>(root), notifications);
    });
}

void DesktopSession::attach(QQuickWindow *window, FreedesktopNotifications *notifications) {
    if (_window || !window)
        return;
    _window = window;
    // Queued: the caller gets its answer at once and ends while the window comes up.
    connect(
        _instance.get(), &SingleInstance::activationRequested, this,
        [this](const QVariantMap &platformData) {
            qCDebug(lcDesktop).noquote() << "window: shown for another start";
            WindowPresenter::bringToFront(_window, platformData);
        },
        Qt::QueuedConnection);
    // A notification clicked while the window is hidden in the tray shows what it is about.
    if (notifications)
        connect(notifications, &FreedesktopNotifications::activated, this,
                [this] { WindowPresenter::bringToFront(_window); });
    // Nothing of this is needed for the first frame, so it waits until that is on screen.
    connect(window, &QQuickWindow::frameSwapped, this, &DesktopSession::startTray,
            Qt::ConnectionType(Qt::QueuedConnection | Qt::SingleShotConnection));
}

void DesktopSession::startTray() {
    if (!_window || _tray)
        return;
    _tray = new TrayIcon(_window, QImage(QStringLiteral(":/Tavuna/lib/Resources/app_icon_128.png")),
                         totalUnreadCount, QDBusConnection::sessionBus(), this);
    // Not quit(): that asks the window to close first, which the tray keeps from happening.
    connect(_tray, &TrayIcon::quitRequested, qApp, [] { QCoreApplication::exit(0); });
    connect(_tray, &TrayIcon::hostAvailableChanged, this, &DesktopSession::onHostAvailableChanged);
    _tray->start();
    new CloseToTray(
        _window, [this] { return closingKeepsRunning(); }, this);
}

bool DesktopSession::closingKeepsRunning() const {
    return _tray && _tray->hostAvailable() && SettingsManager::defaultManager().keepRunningInTray();
}

// Without a panel nothing could bring a hidden window back.
void DesktopSession::onHostAvailableChanged(bool available) {
    if (!available && _window && !_window->isVisible()) {
        qCDebug(lcDesktop).noquote() << "window: shown again, the tray is gone";
        WindowPresenter::bringToFront(_window);
    }
}
