/*
 * Holds only the style's key and asks the current theme for font, colour and line height on each
 * read, so after a theme change the relayed signal is enough.
 */
#include "ThemeTextStyle.h"

#include "QmlTheme.h"
#include "Settings/SettingsManager.h"

ThemeTextStyle::ThemeTextStyle(ATheme::TextStyles style, QmlTheme *owner)
    : QObject(owner)
    , _style(style) {
    connect(owner, &QmlTheme::changed, this, &ThemeTextStyle::changed);
}

QFont ThemeTextStyle::font() const {
    return SettingsManager::theme()->getStyle(_style).font();
}

QColor ThemeTextStyle::color() const {
    return SettingsManager::theme()->getTextColor(_style);
}

qreal ThemeTextStyle::lineHeight() const {
    return SettingsManager::theme()->getStyle(_style).lineHeight;
}
