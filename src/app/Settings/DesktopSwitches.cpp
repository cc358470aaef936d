#include "DesktopSwitches.h"

#include "EntityManagers/DetachedTask.h"
#include "Platform/AutostartEntry.h"
#include "Platform/BackgroundCheckTimer.h"
#include "Settings/SettingsManager.h"

#include <QCoreApplication>

namespace {
const auto startAtLoginKey = QStringLiteral("startAtLogin");
const auto backgroundCheckKey = QStringLiteral("backgroundCheck");

SettingsManager &settings() {
    return SettingsManager::defaultManager();
}

void revert(const QString &key, const std::function<void()> &onReverted) {
    settings().setValue(key, settings().getBoolValue(key) ? QStringLiteral("0") : QStringLiteral("1"));
    startDetached(settings().save(), QStringLiteral("settings save"));
    if (onReverted)
        onReverted();
}

// The manager takes each switch as a few calls; two switches close together must not interleave
// them. The task that runs catches up with the latest value before it ends, and one started
// meanwhile leaves that to it.
QCoro::Task<> switchBackgroundCheck(std::function<void()> onReverted) {
    static bool running = false;
    if (running)
        co_return;
    running = true;
    BackgroundCheckTimer timer;
    bool wanted = false;
    bool done = false;
    do {
        wanted = settings().getBoolValue(backgroundCheckKey);
        done = co_await timer.setEnabled(wanted);
    } while (done && settings().getBoolValue(backgroundCheckKey) != wanted);
    running = false;
    if (!done)
        revert(backgroundCheckKey, onReverted);
}
} // namespace

bool DesktopSwitches::apply(const QString &key, std::function<void()> onReverted) {
    if (key == startAtLoginKey) {
        const bool done = settings().getBoolValue(key)
                              ? AutostartEntry::write(QCoreApplication::applicationFilePath())
                              : AutostartEntry::remove();
        if (!done)
            revert(key, onReverted);
    } else if (key == backgroundCheckKey) {
        startDetached(switchBackgroundCheck(std::move(onReverted)),
                      QStringLiteral("background check switch"));
    } else {
        return false;
    }
    return true;
}
