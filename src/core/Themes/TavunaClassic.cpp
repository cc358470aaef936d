/*
 * Supplies the light colours that ATheme's shared code asks for. The base's getStyle joins a
 * colour from getTextColor with a scaled size and shape, and its colour accessors each read one
 * field through palette(). themeData fills a separate plain struct for the toolkit's controls,
 * partly from the same palette.
 */
#include "Themes/TavunaClassic.h"

#include <array>

namespace {
// Indexed by ATheme::TextStyles.
constexpr std::array<QRgb, ATheme::textStylesCount> textColors{
    0xFF000000, // listMain
    0xFF444444, // listSub
    0xFF777777, // listSubSpecialAction
    0xFF777777, // listDate
    0xFFFFFFFF, // listImage
    0xFFFFFFFF, // listImageMedium
    0xFFFFFFFF, // listImageSmall
    0xFFFFFFFF, // listBadge
    0xFF000000, // listSetting
    0xFFF4F4F4, // loginLabel
    0xFF192B32, // loginButton
    0xFFFFA456, // loginError
    0xFF000000, // chatNewMessage
    0xFF000000, // chatMessage
    0xFF777777, // chatDate
    0xFF777777, // chatMessageSpecialAction
    0xFF048EE9, // chatMessageLink
    0xFF000000, // chatAttachmentText
    0xFF000000, // chatAttachmentQuote
    0xFF000000, // chatAttachmentQuoteAuthor
    0xFFFFFFFF, // chatDateSeparator
    0xFF777777, // chatQuote
    0xFF777777, // chatQuoteAuthor
    0xFFFFFFFF, // imageAppBar
    0xFFFFFFFF, // appBar
    0xFFD4D4D4, // appBarSmall
    0xFFFFFFFF, // appBarLarge
    0xFF048EE9, // alertButton
    0xFF000000, // chip
};

// The top byte is opacity: 0xCC in dateSeparatorBackground is 204 of 255, or 80 %, and 0x55 in
// galleryBar is a third. A field left out would be 0, fully transparent.
constexpr ThemePalette lightPalette{
    .bar = 0xFF193B52,
    .pageBackground = 0xFFFFFFFF,
    .inputAreaBackground = 0xFFFFFFFF,
    .rowSeparator = 0xFFEEEEEE,
    .tabBarBackground = 0xFFF4F4F4,
    .tabBarActiveItem = 0xFF000000,
    .tabBarInactiveItem = 0xFF949494,
    .badge = 0xFF09AEB2,
    .unimportantBadge = 0xFF999999,
    .neutralFill = 0xFFF5F5F5,
    .ownBubble = 0xFFE8F3F9,
    .otherBubble = 0xFFF5F5F5,
    .reactionChip = 0xFFFFFFFF,
    .quoteBar = 0xFF777777,
    .composerStrip = 0xFFEEEEEE,
    .dateSeparatorBackground = 0xCC606060,
    .floatingButton = 0xFF048EE9,
    .floatingButtonIcon = 0xFFFFFFFF,
    .inputText = 0xFF000000,
    .dialogButton = 0xFF048EE9,
    .galleryBar = 0x55555555,
};

constexpr QRgb seedColor = 0xFF193B52;
} // namespace

QColor TavunaClassic::getTextColor(TextStyles style) const {
    // The enum value is the index, so listSub, value 1, gives 0xFF444444. A table one entry short
    // would still compile and yield transparent text for the last style.
    return color(textColors.at(static_cast<std::size_t>(style)));
}

const ThemePalette &TavunaClassic::palette() const {
    return lightPalette;
}

ToolkitTheme TavunaClassic::themeData() const {
    ToolkitTheme theme;
    theme.dark = false;
    theme.seedColor = color(seedColor);
    theme.primaryColor = color(seedColor);
    // The same white as lightPalette.pageBackground, but written out: a change to one does not
    // reach the other.
    theme.pageBackground = color(0xFFFFFFFF);
    theme.appBarBackground = color(lightPalette.bar);
    theme.appBarForeground = color(0xFFFFFFFF);
    // Slider and switch keep the toolkit's own colours.
    return theme;
}
