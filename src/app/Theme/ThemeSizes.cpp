/*
 * Looks sizes up through a stored ATheme member function pointer, on whichever theme is current at
 * the call.
 */
#include "ThemeSizes.h"

#include "QmlTheme.h"
#include "Settings/SettingsManager.h"

ThemeSizes::ThemeSizes(Table table, QmlTheme *owner)
    : QObject(owner)
    , _table(table) {
    connect(owner, &QmlTheme::changed, this, &ThemeSizes::changed);
}

qreal ThemeSizes::value(ATheme::Sizes size) const {
    return (SettingsManager::theme().get()->*_table)(size);
}
