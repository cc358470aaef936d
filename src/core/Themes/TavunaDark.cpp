#include "Themes/TavunaDark.h"

#include <array>

namespace {
// Indexed by ATheme::TextStyles.
constexpr std::array<QRgb, ATheme::textStylesCount> textColors{
    0xFFF0F0F8, // listMain
    0xFFB9BEC4, // listSub
    0xC8B9BEC4, // listSubSpecialAction: the sub text colour at alpha 200
    0xFFB9BEC4, // listDate
    0xFFFFFFFF, // listImage
    0xFFFFFFFF, // listImageMedium
    0xFFFFFFFF, // listImageSmall
    0xFF000000, // listBadge
    0xFFF0F0F8, // listSetting
    0xFFF4F4F4, // loginLabel
    0xFF192B32, // loginButton
    0xFFFFA456, // loginError
    0xFFF8F8F8, // chatNewMessage
    0xFFF8F8F8, // chatMessage
    0xDDBBBEC0, // chatDate
    0xDDBBBEC0, // chatMessageSpecialAction
    0xFFE7C4A2, // chatMessageLink
    0xFFF8F8F8, // chatAttachmentText
    0xFFF8F8F8, // chatAttachmentQuote
    0xFFF8F8F8, // chatAttachmentQuoteAuthor
    0xFF000000, // chatDateSeparator
    0xDDBBBEC0, // chatQuote
    0xDDBBBEC0, // chatQuoteAuthor
    0xFFF8F8F8, // imageAppBar
    0xFFF8F8F8, // appBar
    0xFFB9BEC4, // appBarSmall
    0xFFF8F8F8, // appBarLarge
    0xFFE7C4A2, // alertButton
    0xFFF8F8F8, // chip
};

constexpr ThemePalette darkPalette{
    .bar = 0xFF182C38,
    .pageBackground = 0xFF0E2028,
    .inputAreaBackground = 0xFF182C38,
    .rowSeparator = 0xFF1E3038,
    .tabBarBackground = 0xFF182C38,
    .tabBarActiveItem = 0xFFF4F4F4,
    .tabBarInactiveItem = 0xFFAAAAAA,
    .badge = 0xFFFFA456,
    .unimportantBadge = 0xFFAAAAAA,
    .neutralFill = 0xFF555555,
    .ownBubble = 0xFF444055,
    .otherBubble = 0xFF555555,
    .reactionChip = 0xFF0E2028,
    .quoteBar = 0xDDBBBEC0,
    .composerStrip = 0xFF1E3038,
    .dateSeparatorBackground = 0xDDEEEEEE,
    .floatingButton = 0xFFF8F8F8,
    .floatingButtonIcon = 0xFF193B52,
    .inputText = 0xFFF8F8F8,
    .dialogButton = 0xFFE7C4A2,
    .galleryBar = 0x55555555,
};
} // namespace

QColor TavunaDark::getTextColor(TextStyles style) const {
    return color(textColors.at(static_cast<std::size_t>(style)));
}

const ThemePalette &TavunaDark::palette() const {
    return darkPalette;
}

ToolkitTheme TavunaDark::themeData() const {
    ToolkitTheme theme;
    theme.dark = true;
    // The scheme is generated from the brand colour in dark brightness; the primary is the warm accent.
    theme.seedColor = color(0xFF193B52);
    theme.primaryColor = color(0xFFE7C4A2);
    theme.pageBackground = color(darkPalette.pageBackground);
    theme.appBarBackground = color(darkPalette.bar);
    theme.appBarForeground = color(0xFFF8F8F8);
    theme.sliderActiveTrack = color(0xEECCCCCC);
    theme.sliderInactiveTrack = color(0xCC666666);
    theme.sliderThumb = color(0xFFFCFCFC);
    theme.switchThumbOn = color(0xFFFCFCFC);
    theme.switchThumbOff = color(0xFFAAAAAA);
    return theme;
}
