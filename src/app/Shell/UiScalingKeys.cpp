/*
 * Moves the UI scaling through the values its settings row lists, so the keys and the settings
 * offer the same choices. step() and reset() only pick a value; apply() stores it, starts the save
 * and runs the row's action.
 */
#include "UiScalingKeys.h"

#include "SettingsRowActions.h"
#include "SettingsRows.h"

#include "EntityManagers/DetachedTask.h"
#include "Settings/SettingsManager.h"

namespace {
const QString scalingKey = QStringLiteral("uiScaling");
const QString normalScaling = QStringLiteral("100");

QStringList scalingValues() {
    for (const SettingsRows::Row &row : SettingsRows::all()) {
        if (row.key == scalingKey)
            return row.values;
    }
    // With this single value, step() has no neighbour in either direction and returns false.
    return {normalScaling};
}
} // namespace

bool UiScalingKeys::step(int direction) {
    const QStringList values = scalingValues();
    const qsizetype at =
        values.indexOf(SettingsManager::defaultManager().getValue(scalingKey).value_or(normalScaling));
    // A value the setting does not offer counts as 100 %.
    const qsizetype from = at >= 0 ? at : values.indexOf(normalScaling);
    const qsizetype to = from + (direction < 0 ? -1 : 1);
    if (to < 0 || to >= values.size())
        return false;
    return apply(values.at(to));
}

bool UiScalingKeys::reset() {
    return apply(normalScaling);
}

bool UiScalingKeys::apply(const QString &value) {
    auto &settings = SettingsManager::defaultManager();
    if (settings.getValue(scalingKey) == value)
        return false;
    // Set before the save and the row's action, so that both work with the new value.
    settings.setValue(scalingKey, value);
    startDetached(settings.save(), QStringLiteral("settings save"));
    SettingsRowActions::run(scalingKey);
    return true;
}
