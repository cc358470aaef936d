#pragma once

#include <QRgb>

// The colours views take from a theme, by role (AARRGGBB).
struct ThemePalette {
    QRgb bar;
    QRgb pageBackground;
    QRgb inputAreaBackground;
    QRgb rowSeparator;
    QRgb tabBarBackground;
    QRgb tabBarActiveItem;
    QRgb tabBarInactiveItem;
    QRgb badge;
    QRgb unimportantBadge;
    QRgb neutralFill;
    QRgb ownBubble;
    QRgb otherBubble;
    QRgb reactionChip;
    // The thin bar left of a quote inside a bubble.
    QRgb quoteBar;
    // The strips of the composer that show the quoted message and the chosen files.
    QRgb composerStrip;
    QRgb dateSeparatorBackground;
    QRgb floatingButton;
    QRgb floatingButtonIcon;
    QRgb inputText;
    QRgb dialogButton;
    QRgb galleryBar;
};
