/*
 * Answers ATheme's colour queries with dark values, adding no state to the inherited scaling
 * factor.
 */
#pragma once

#include "Themes/ATheme.h"

// The dark theme.
class TavunaDark : public ATheme {
public:
    bool isDark() const override { return true; }
    QColor getTextColor(TextStyles style) const override;
    ToolkitTheme themeData() const override;
    const ThemePalette &palette() const override;
};
