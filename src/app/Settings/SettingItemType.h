#pragma once

#include <QString>

// The kind of a settings row and so the control at its right: none (a tappable row), a switch, a
// slider over a list of values, or a drop-down list.
enum class SettingItemType { action, toggle, slider, select };

// The name QML compares with ("action", "toggle", "slider", "select").
inline QString settingItemTypeName(SettingItemType type) {
    switch (type) {
    case SettingItemType::toggle:
        return QStringLiteral("toggle");
    case SettingItemType::slider:
        return QStringLiteral("slider");
    case SettingItemType::select:
        return QStringLiteral("select");
    case SettingItemType::action:
        break;
    }
    return QStringLiteral("action");
}
