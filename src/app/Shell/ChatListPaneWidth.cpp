/*
 * Keeps the pane width within its bounds in memory and carries it to and from the settings. A drag
 * goes through setWidth(); the store is written only when remember() finds a different text there.
 */
#include "ChatListPaneWidth.h"

#include "EntityManagers/DetachedTask.h"
#include "Settings/SettingsManager.h"

#include <algorithm>

ChatListPaneWidth::ChatListPaneWidth(QObject *parent)
    : QObject(parent)
    , _width(fromStored(SettingsManager::defaultManager().getValue(settingsKey))) {}

int ChatListPaneWidth::fromStored(const std::optional<QString> &stored) {
    bool isNumber = false;
    const int value = stored ? stored->toInt(&isNumber) : 0;
    // toInt() gives 0 on failure, so the flag decides: "200" becomes 280, while "abc" becomes 360.
    return isNumber ? std::clamp(value, minimumWidth, maximumWidth) : defaultWidth;
}

void ChatListPaneWidth::setWidth(int width) {
    width = std::clamp(width, minimumWidth, maximumWidth);
    if (width == _width)
        return;
    _width = width;
    emit widthChanged();
}

void ChatListPaneWidth::remember() const {
    auto &settings = SettingsManager::defaultManager();
    if (settings.getValue(settingsKey) == QString::number(_width))
        return;
    settings.setValue(settingsKey, QString::number(_width));
    startDetached(settings.save(), QStringLiteral("settings save"));
}
