#include "Themes/ATheme.h"

#include <array>
#include <cmath>

namespace {
struct Paddings {
    double text;
    double box;
};

// Indexed by ATheme::Sizes.
constexpr std::array<Paddings, ATheme::sizesCount> paddings{{
    {2, 2},   // tiny
    {8, 4},   // small
    {16, 8},  // medium
    {32, 12}, // large
    {48, 32}, // huge
    {16, 10}, // titleBar
}};

// Indexed by ATheme::Elements.
constexpr std::array<double, ATheme::elementsCount> elementSizes{
    8,  // chatBoxBorder
    32, // chatNewMessageMin
    96, // chatNewMessageMax
    40, // chatSendButton
    28, // groupChatMessageAvatar
    20, // listBadge
    20, // listBadgeUnimportant
    69, // listItemRow
    49, // settingsRow
    59, // largeSettingsRow
    24, // chatIcons
    18, // fileAttachmentIcons
    32, // removeImageIcon
    32, // fileAttachmentsRow
    48, // quoteRow
    48, // floatingActionButton
};

struct StyleShape {
    double size;
    bool bold;
    bool italic;
    double lineHeight;
};

// Indexed by ATheme::TextStyles; the colours come from the concrete theme.
constexpr std::array<StyleShape, ATheme::textStylesCount> styleShapes{{
    {15, true, false, 1.2},   // listMain
    {14, false, false, 1.2},  // listSub
    {14, false, true, 1.2},   // listSubSpecialAction
    {13, false, false, 1.1},  // listDate
    {18, false, false, 1.05}, // listImage
    {15, false, false, 1.05}, // listImageMedium
    {12, false, false, 1.05}, // listImageSmall
    {10, false, false, 1.05}, // listBadge
    {15, false, false, 1.2},  // listSetting
    {15, false, false, 1.2},  // loginLabel
    {15, false, false, 1.2},  // loginButton
    {15, true, false, 1.2},   // loginError
    {15, false, false, 1.2},  // chatNewMessage
    {14, false, false, 1.2},  // chatMessage
    {12, false, false, 1.1},  // chatDate
    {14, false, false, 1.2},  // chatMessageSpecialAction
    {14, false, false, 1.2},  // chatMessageLink
    {12, true, false, 1.2},   // chatAttachmentText
    {12, false, false, 1.2},  // chatAttachmentQuote
    {11, false, false, 1.1},  // chatAttachmentQuoteAuthor
    {13, false, false, 1.2},  // chatDateSeparator
    {13, false, false, 1.2},  // chatQuote
    {13, true, false, 1.2},   // chatQuoteAuthor
    {16, false, false, 1.4},  // imageAppBar
    {18, false, false, 1.2},  // appBar
    {12, false, false, 1.2},  // appBarSmall
    {20, false, false, 1.2},  // appBarLarge
    {14, true, false, 1.2},   // alertButton
    {12, false, false, 1.1},  // chip
}};

constexpr std::array<QRgb, 5> listImageColors{0xFF218C74, 0xFFB33939, 0xFF84817A, 0xFF474787, 0xFFCD6133};

template <typename Table, typename Key> const auto &entry(const Table &table, Key key) {
    return table.at(static_cast<std::size_t>(key));
}
} // namespace

double ATheme::scaledSize(double length) const {
    return std::round(length * _scalingFactor);
}

double ATheme::getUnscaledTextPadding(Sizes size) {
    return entry(paddings, size).text;
}

double ATheme::getUnscaledBoxPadding(Sizes size) {
    return entry(paddings, size).box;
}

double ATheme::getUnscaledElementSize(Elements element) {
    return entry(elementSizes, element);
}

TextStyle ATheme::getStyle(TextStyles style) const {
    const auto &shape = entry(styleShapes, style);
    return TextStyle{scaledSize(shape.size), shape.bold, shape.italic, shape.lineHeight, getTextColor(style)};
}

QColor ATheme::getListImageColor(const QString &text) {
    // QString counts UTF-16 code units, so a name keeps its colour on every platform.
    return QColor::fromRgba(
        listImageColors.at(static_cast<std::size_t>(text.size()) % listImageColors.size()));
}
