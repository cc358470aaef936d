#include "SettingsRowActions.h"

#include "DesktopSwitches.h"
#include "SettingChanges.h"

#include "EntityManagers/DetachedTask.h"
#include "EntityManagers/EventManager.h"
#include "EntityManagers/NotificationManager.h"
#include "EventBus/NotifierManager.h"
#include "Notifications/PlatformNotificationManager.h"
#include "Session/LoginManager.h"
#include "Session/UpdateManager.h"
#include "Settings/SettingsManager.h"

#include <QTimer>

namespace {
// The first page after the list was emptied is larger than a scrolling page, so the list is full at
// once whatever the new order.
const QString refillLimit = QStringLiteral("60");

QCoro::Task<> restartEventReminders() {
    co_await PlatformNotificationManager::defaultManager().removeAllNotifications();
    // Queues nothing while event notifications are off.
    EventManager::defaultManager().enqueueAllNotifications();
}

void refetchNotifications() {
    startDetached(NotificationManager::defaultManager().fetchNotifications(
                      false, nullptr, std::nullopt, std::nullopt, std::nullopt, refillLimit),
                  QStringLiteral("notification refill"));
}

// The rebuild replaces every view, this screen and the caller of this function included, so it
// must not happen while that caller is still on the stack.
void publishThemeChangedSoon() {
    QTimer::singleShot(
        0, [] { NotifierManager::defaultManager().notifyListeners(NotifierEvent::themeChanged); });
}
} // namespace

bool SettingsRowActions::run(const QString &key, std::function<void()> onReverted) {
    auto &settings = SettingsManager::defaultManager();
    emit SettingChanges::instance().changed(key);
    if (DesktopSwitches::apply(key, std::move(onReverted))) {
        return true;
    }
    if (key == QLatin1String("logout")) {
        startDetached(LoginManager::defaultManager().logout(), QStringLiteral("logout"));
    } else if (key == QLatin1String("checkForUpdates")) {
        startDetached(UpdateManager::defaultManager().checkForAppUpdatesWithInfoDialog(true),
                      QStringLiteral("update check"));
    } else if (key == QLatin1String("pnEvents")) {
        startDetached(restartEventReminders(), QStringLiteral("event reminder restart"));
    } else if (key == QLatin1String("unreadNotificationsFirst")) {
        NotificationManager::defaultManager().clearAll();
        refetchNotifications();
    } else if (key == QLatin1String("groupNotifications")) {
        auto &notifications = NotificationManager::defaultManager();
        notifications.clearAll();
        startDetached(notifications.countUnreadNotifications(), QStringLiteral("unread count"));
        refetchNotifications();
    } else if (key == QLatin1String("theme")) {
        settings.updateTheme();
        publishThemeChangedSoon();
    } else if (key == QLatin1String("uiScaling")) {
        settings.updateUIScalingFactor();
        publishThemeChangedSoon();
    } else {
        return false;
    }
    return true;
}
