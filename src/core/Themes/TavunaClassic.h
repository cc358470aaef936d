/*
 * Fills in the colours ATheme leaves open, with light values; sizes and scaling stay inherited.
 */
#pragma once

#include "Themes/ATheme.h"

// The light theme.
class TavunaClassic : public ATheme {
public:
    bool isDark() const override { return false; }
    QColor getTextColor(TextStyles style) const override;
    ToolkitTheme themeData() const override;
    const ThemePalette &palette() const override;
};
