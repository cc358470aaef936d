#pragma once

#include <QColor>
#include <optional>

// What the standard controls are coloured with. No value means the toolkit's own default.
struct ToolkitTheme {
    bool dark = false;
    // The older material design; the newest generation stays off.
    bool useNewestDesign = false;
    QColor seedColor;
    QColor primaryColor;
    QColor pageBackground;
    QColor appBarBackground;
    QColor appBarForeground;
    std::optional<QColor> sliderActiveTrack;
    std::optional<QColor> sliderInactiveTrack;
    std::optional<QColor> sliderThumb;
    std::optional<QColor> switchThumbOn;
    std::optional<QColor> switchThumbOff;
};
