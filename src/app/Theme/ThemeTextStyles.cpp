/*
 * Fills the array so that index and enum value agree, as style() expects.
 */
#include "ThemeTextStyles.h"

#include "QmlTheme.h"

ThemeTextStyles::ThemeTextStyles(QmlTheme *owner)
    : QObject(owner) {
    for (std::size_t i = 0; i < _styles.size(); ++i) {
        _styles[i] = new ThemeTextStyle(static_cast<ATheme::TextStyles>(i), owner);
    }
}
