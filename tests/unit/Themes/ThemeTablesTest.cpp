/*
 * Pins the tables behind the light and the dark theme: enumeration names, paddings, element sizes,
 * text styles, colours and toolkit theme data. The table tests walk rows of expected values and
 * put the row into the failure trace, as one test covers many entries. Tables indexed by an
 * enumeration also compare their row count with the matching count constant, so a new member fails
 * until its row exists. Two tests cover scaling, where a theme multiplies a length by its factor
 * and rounds it to a whole number.
 */
#include "Themes/TavunaClassic.h"
#include "Themes/TavunaDark.h"

#include <QMetaEnum>
#include <gtest/gtest.h>

namespace {
using Sizes = ATheme::Sizes;
using Styles = ATheme::TextStyles;
using Elements = ATheme::Elements;

// Reads the names through Qt's meta-object data, which requires the enumeration to be registered
// there. Each value must equal its position, so a gap or a differing explicit number fails here.
// EXPECT_EQ is used because ASSERT_EQ cannot return from a function that has a result.
template <typename Enum> QStringList memberNames() {
    const auto meta = QMetaEnum::fromType<Enum>();
    QStringList names;
    for (int i = 0; i < meta.keyCount(); ++i) {
        EXPECT_EQ(meta.value(i), i) << "members are numbered in order";
        names << QString::fromLatin1(meta.key(i));
    }
    return names;
}

// Turns a colour into eight upper-case hex digits, alpha first, so that a failure prints something
// readable. The padding keeps a leading zero: an rgba value of 0x0A000000 prints as A000000 and
// becomes 0A000000.
std::string argb(const QColor &color) {
    return QString::number(color.rgba(), 16).toUpper().rightJustified(8, QLatin1Char('0')).toStdString();
}
} // namespace

// The whole lists are compared, so renaming, moving or adding a member fails until the expected
// names are changed to match.
TEST(ThemeTables, EnumerationsHaveTheirMembersInOrder) {
    EXPECT_EQ(memberNames<Sizes>(), QStringList({"tiny", "small", "medium", "large", "huge", "titleBar"}));
    EXPECT_EQ(memberNames<Styles>(), QStringList({"listMain",
                                                  "listSub",
                                                  "listSubSpecialAction",
                                                  "listDate",
                                                  "listImage",
                                                  "listImageMedium",
                                                  "listImageSmall",
                                                  "listBadge",
                                                  "listSetting",
                                                  "loginLabel",
                                                  "loginButton",
                                                  "loginError",
                                                  "chatNewMessage",
                                                  "chatMessage",
                                                  "chatDate",
                                                  "chatMessageSpecialAction",
                                                  "chatMessageLink",
                                                  "chatAttachmentText",
                                                  "chatAttachmentQuote",
                                                  "chatAttachmentQuoteAuthor",
                                                  "chatDateSeparator",
                                                  "chatQuote",
                                                  "chatQuoteAuthor",
                                                  "imageAppBar",
                                                  "appBar",
                                                  "appBarSmall",
                                                  "appBarLarge",
                                                  "alertButton",
                                                  "chip"}));
    EXPECT_EQ(memberNames<Elements>(),
              QStringList({"chatBoxBorder", "chatNewMessageMin", "chatNewMessageMax", "chatSendButton",
                           "groupChatMessageAvatar", "listBadge", "listBadgeUnimportant", "listItemRow",
                           "settingsRow", "largeSettingsRow", "chatIcons", "fileAttachmentIcons",
                           "removeImageIcon", "fileAttachmentsRow", "quoteRow", "floatingActionButton"}));
}

TEST(ThemeTables, Paddings) {
    struct Row {
        Sizes size;
        double text;
        double box;
    };
    const Row rows[] = {{Sizes::tiny, 2, 2},    {Sizes::small, 8, 4},  {Sizes::medium, 16, 8},
                        {Sizes::large, 32, 12}, {Sizes::huge, 48, 32}, {Sizes::titleBar, 16, 10}};
    // Ties the rows to the enumeration: with a seventh size the counts no longer match, and the
    // test stops before it looks at a row.
    ASSERT_EQ(std::size(rows), static_cast<std::size_t>(ATheme::sizesCount));
    // A theme starts at factor 1.0, so its padding getters must return the same numbers as the
    // static unscaled ones.
    TavunaClassic light;
    TavunaDark dark;
    for (const auto &row : rows) {
        SCOPED_TRACE(static_cast<int>(row.size));
        EXPECT_EQ(ATheme::getUnscaledTextPadding(row.size), row.text);
        EXPECT_EQ(ATheme::getUnscaledBoxPadding(row.size), row.box);
        // The casts give both addresses one type; the loop could not deduce a type from a braced
        // list of two different pointer types.
        for (const ATheme *theme :
             {static_cast<const ATheme *>(&light), static_cast<const ATheme *>(&dark)}) {
            EXPECT_EQ(theme->getTextPadding(row.size), row.text);
            EXPECT_EQ(theme->getBoxPadding(row.size), row.box);
        }
    }
}

TEST(ThemeTables, ElementSizes) {
    struct Row {
        Elements element;
        double size;
    };
    const Row rows[] = {
        {Elements::chatBoxBorder, 8},
        {Elements::chatNewMessageMin, 32},
        {Elements::chatNewMessageMax, 96},
        {Elements::chatSendButton, 40},
        {Elements::groupChatMessageAvatar, 28},
        {Elements::listBadge, 20},
        {Elements::listBadgeUnimportant, 20},
        {Elements::listItemRow, 69},
        {Elements::settingsRow, 49},
        {Elements::largeSettingsRow, 59},
        {Elements::chatIcons, 24},
        {Elements::fileAttachmentIcons, 18},
        {Elements::removeImageIcon, 32},
        {Elements::fileAttachmentsRow, 32},
        {Elements::quoteRow, 48},
        {Elements::floatingActionButton, 48},
    };
    ASSERT_EQ(std::size(rows), static_cast<std::size_t>(ATheme::elementsCount));
    // getUnscaledElementSize() is static and so does not depend on a theme object; one theme is
    // enough to reach the scaled getter.
    TavunaDark theme;
    for (const auto &row : rows) {
        SCOPED_TRACE(static_cast<int>(row.element));
        EXPECT_EQ(ATheme::getUnscaledElementSize(row.element), row.size);
        EXPECT_EQ(theme.getElementSize(row.element), row.size);
    }
}

TEST(ThemeTables, TextStylesOfBothThemes) {
    struct Row {
        Styles style;
        double size;
        bool bold;
        bool italic;
        double lineHeight;
        // Colours are written as 0xAARRGGBB. Some dark ones are translucent, for example
        // 0xC8B9BEC4 with alpha C8.
        QRgb light;
        QRgb dark;
    };
    const Row rows[] = {
        {Styles::listMain, 15, true, false, 1.2, 0xFF000000, 0xFFF0F0F8},
        {Styles::listSub, 14, false, false, 1.2, 0xFF444444, 0xFFB9BEC4},
        {Styles::listSubSpecialAction, 14, false, true, 1.2, 0xFF777777, 0xC8B9BEC4},
        {Styles::listDate, 13, false, false, 1.1, 0xFF777777, 0xFFB9BEC4},
        {Styles::listImage, 18, false, false, 1.05, 0xFFFFFFFF, 0xFFFFFFFF},
        {Styles::listImageMedium, 15, false, false, 1.05, 0xFFFFFFFF, 0xFFFFFFFF},
        {Styles::listImageSmall, 12, false, false, 1.05, 0xFFFFFFFF, 0xFFFFFFFF},
        {Styles::listBadge, 10, false, false, 1.05, 0xFFFFFFFF, 0xFF000000},
        {Styles::listSetting, 15, false, false, 1.2, 0xFF000000, 0xFFF0F0F8},
        {Styles::loginLabel, 15, false, false, 1.2, 0xFFF4F4F4, 0xFFF4F4F4},
        {Styles::loginButton, 15, false, false, 1.2, 0xFF192B32, 0xFF192B32},
        {Styles::loginError, 15, true, false, 1.2, 0xFFFFA456, 0xFFFFA456},
        {Styles::chatNewMessage, 15, false, false, 1.2, 0xFF000000, 0xFFF8F8F8},
        {Styles::chatMessage, 14, false, false, 1.2, 0xFF000000, 0xFFF8F8F8},
        {Styles::chatDate, 12, false, false, 1.1, 0xFF777777, 0xDDBBBEC0},
        {Styles::chatMessageSpecialAction, 14, false, false, 1.2, 0xFF777777, 0xDDBBBEC0},
        {Styles::chatMessageLink, 14, false, false, 1.2, 0xFF048EE9, 0xFFE7C4A2},
        {Styles::chatAttachmentText, 12, true, false, 1.2, 0xFF000000, 0xFFF8F8F8},
        {Styles::chatAttachmentQuote, 12, false, false, 1.2, 0xFF000000, 0xFFF8F8F8},
        {Styles::chatAttachmentQuoteAuthor, 11, false, false, 1.1, 0xFF000000, 0xFFF8F8F8},
        {Styles::chatDateSeparator, 13, false, false, 1.2, 0xFFFFFFFF, 0xFF000000},
        {Styles::chatQuote, 13, false, false, 1.2, 0xFF777777, 0xDDBBBEC0},
        {Styles::chatQuoteAuthor, 13, true, false, 1.2, 0xFF777777, 0xDDBBBEC0},
        {Styles::imageAppBar, 16, false, false, 1.4, 0xFFFFFFFF, 0xFFF8F8F8},
        {Styles::appBar, 18, false, false, 1.2, 0xFFFFFFFF, 0xFFF8F8F8},
        {Styles::appBarSmall, 12, false, false, 1.2, 0xFFD4D4D4, 0xFFB9BEC4},
        {Styles::appBarLarge, 20, false, false, 1.2, 0xFFFFFFFF, 0xFFF8F8F8},
        {Styles::alertButton, 14, true, false, 1.2, 0xFF048EE9, 0xFFE7C4A2},
        {Styles::chip, 12, false, false, 1.1, 0xFF000000, 0xFFF8F8F8},
    };
    ASSERT_EQ(std::size(rows), static_cast<std::size_t>(ATheme::textStylesCount));
    TavunaClassic light;
    TavunaDark dark;
    for (const auto &row : rows) {
        SCOPED_TRACE(QMetaEnum::fromType<Styles>().valueToKey(static_cast<int>(row.style)));
        // The first pair spells out its type and the second follows it, so both theme addresses
        // are converted to the base class.
        for (const auto &[theme, colour] :
             {std::pair<const ATheme *, QRgb>{&light, row.light}, {&dark, row.dark}}) {
            const auto style = theme->getStyle(row.style);
            EXPECT_EQ(style.pixelSize, row.size);
            EXPECT_EQ(style.bold, row.bold);
            EXPECT_EQ(style.italic, row.italic);
            // Line heights such as 1.05 have no exact binary form and are compared with a
            // tolerance of a few units in the last place; the sizes are whole numbers and must
            // match exactly.
            EXPECT_DOUBLE_EQ(style.lineHeight, row.lineHeight);
            // QColor::fromRgba keeps the alpha part, which the QColor constructor taking a QRgb
            // ignores; translucent rows would fail without it.
            EXPECT_EQ(argb(style.color), argb(QColor::fromRgba(colour)));
            EXPECT_EQ(theme->getTextColor(row.style), style.color);
            // font() must carry the style over: bold maps to QFont::Bold, and the size is set in
            // pixels, not points.
            EXPECT_EQ(style.font().weight(), row.bold ? QFont::Bold : QFont::Normal);
            EXPECT_EQ(style.font().pixelSize(), row.size);
        }
    }
}

TEST(ThemeTables, ScaledSizeRoundsHalvesAwayFromZero) {
    struct Case {
        double factor;
        double length;
        double scaled;
    };
    // 1.1 x 15 = 16.5 gives 17, where rounding halves to even would give 16. The negative case
    // tells this apart from adding a half and rounding down, which would turn -2.5 into -2.
    const Case cases[] = {
        {1.1, 69, 76},   // 75.9
        {1.1, 15, 17},   // 16.5
        {1.1, 5, 6},     // 5.5
        {0.9, 5, 5},     // 4.5
        {0.8, 2, 2},     // 1.6
        {0.8, 4, 3},     // 3.2
        {0.8, 69, 55},   // 55.2
        {1.2, 69, 83},   // 82.8
        {1.2, 10, 12},   //
        {1.0, 69, 69},   //
        {1.0, 2.5, 3},   //
        {1.0, -2.5, -3}, // away from zero, not up
        {1.0, 0, 0},
    };
    // One theme serves all rows, so setting a factor must replace the former one: 69 at 1.0 is 69
    // again after the rows at 1.2.
    TavunaClassic theme;
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.length << " x " << c.factor);
        theme.setScalingFactor(c.factor);
        EXPECT_EQ(theme.scaledSize(c.length), c.scaled);
    }
}

TEST(ThemeTables, EveryLengthGoesThroughScaling) {
    struct Case {
        double factor;
        double listRow;
        double listMainText;
        double tinyTextPadding;
        double smallBoxPadding;
        double hugeBoxPadding;
    };
    // Each value is the base length times the factor, rounded by itself. At 0.8 the bases 69, 15,
    // 2, 4 and 32 give 55.2, 12, 1.6, 3.2 and 25.6, hence 55, 12, 2, 3 and 26. The tiny padding
    // stays 2 at all four factors, since even 2.4 at factor 1.2 rounds down.
    const Case cases[] = {
        {0.8, 55, 12, 2, 3, 26},
        {1.0, 69, 15, 2, 4, 32},
        {1.1, 76, 17, 2, 4, 35},
        {1.2, 83, 18, 2, 5, 38},
    };
    TavunaDark theme;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.factor);
        // The new factor must show in the very next getter calls, as the theme object is not
        // rebuilt in between.
        theme.setScalingFactor(c.factor);
        EXPECT_EQ(theme.getElementSize(Elements::listItemRow), c.listRow);
        EXPECT_EQ(theme.getStyle(Styles::listMain).pixelSize, c.listMainText);
        EXPECT_EQ(theme.getTextPadding(Sizes::tiny), c.tinyTextPadding);
        EXPECT_EQ(theme.getBoxPadding(Sizes::small), c.smallBoxPadding);
        EXPECT_EQ(theme.getBoxPadding(Sizes::huge), c.hugeBoxPadding);
    }
}

TEST(ThemeTables, PaletteOfBothThemes) {
    struct Row {
        const char *role;
        // A pointer to a const member function without parameters lets one row ask both themes for
        // the same role. A colour function with another signature does not fit here.
        QColor (ATheme::*colour)() const;
        QRgb light;
        QRgb dark;
    };
    // The colours are functions and not enumeration members, so no count is compared; a new one is
    // covered once it gets a row.
    const Row rows[] = {
        {"bar", &ATheme::barColor, 0xFF193B52, 0xFF182C38},
        {"page", &ATheme::pageBackgroundColor, 0xFFFFFFFF, 0xFF0E2028},
        {"input area", &ATheme::inputAreaBackgroundColor, 0xFFFFFFFF, 0xFF182C38},
        {"row separator", &ATheme::rowSeparatorColor, 0xFFEEEEEE, 0xFF1E3038},
        {"tab bar", &ATheme::tabBarBackgroundColor, 0xFFF4F4F4, 0xFF182C38},
        {"tab active", &ATheme::tabBarActiveItemColor, 0xFF000000, 0xFFF4F4F4},
        {"tab inactive", &ATheme::tabBarInactiveItemColor, 0xFF949494, 0xFFAAAAAA},
        {"badge", &ATheme::badgeColor, 0xFF09AEB2, 0xFFFFA456},
        {"unimportant badge", &ATheme::unimportantBadgeColor, 0xFF999999, 0xFFAAAAAA},
        {"neutral fill", &ATheme::neutralFillColor, 0xFFF5F5F5, 0xFF555555},
        {"own bubble", &ATheme::ownBubbleColor, 0xFFE8F3F9, 0xFF444055},
        {"other bubble", &ATheme::otherBubbleColor, 0xFFF5F5F5, 0xFF555555},
        {"reaction chip", &ATheme::reactionChipColor, 0xFFFFFFFF, 0xFF0E2028},
        {"quote bar", &ATheme::quoteBarColor, 0xFF777777, 0xDDBBBEC0},
        {"composer strip", &ATheme::composerStripColor, 0xFFEEEEEE, 0xFF1E3038},
        {"date separator", &ATheme::dateSeparatorBackgroundColor, 0xCC606060, 0xDDEEEEEE},
        {"floating button", &ATheme::floatingButtonColor, 0xFF048EE9, 0xFFF8F8F8},
        {"floating button icon", &ATheme::floatingButtonIconColor, 0xFFFFFFFF, 0xFF193B52},
        {"input text", &ATheme::inputTextColor, 0xFF000000, 0xFFF8F8F8},
        {"dialog button", &ATheme::dialogButtonColor, 0xFF048EE9, 0xFFE7C4A2},
        {"gallery bar", &ATheme::galleryBarColor, 0x55555555, 0x55555555},
    };
    TavunaClassic light;
    TavunaDark dark;
    for (const auto &row : rows) {
        SCOPED_TRACE(row.role);
        // The inner parentheses are needed because a call binds tighter than the member-pointer
        // operator.
        EXPECT_EQ(argb((light.*row.colour)()), argb(QColor::fromRgba(row.light)));
        EXPECT_EQ(argb((dark.*row.colour)()), argb(QColor::fromRgba(row.dark)));
    }
}

TEST(ThemeTables, ToolkitThemeOfBothThemes) {
    // The theme is a temporary that ends with this statement; const auto keeps its own copy of the
    // data for the checks below.
    const auto light = TavunaClassic().themeData();
    EXPECT_FALSE(light.dark);
    EXPECT_FALSE(light.useNewestDesign);
    EXPECT_EQ(argb(light.seedColor), "FF193B52");
    EXPECT_EQ(argb(light.primaryColor), "FF193B52");
    EXPECT_EQ(argb(light.pageBackground), "FFFFFFFF");
    EXPECT_EQ(argb(light.appBarBackground), "FF193B52");
    EXPECT_EQ(argb(light.appBarForeground), "FFFFFFFF");
    // These colours are optional. The light theme leaves them unset, and an unset one tests as
    // false.
    EXPECT_FALSE(light.sliderActiveTrack || light.sliderInactiveTrack || light.sliderThumb);
    EXPECT_FALSE(light.switchThumbOn || light.switchThumbOff) << "the light theme keeps the toolkit's switch";

    const auto dark = TavunaDark().themeData();
    EXPECT_TRUE(dark.dark);
    EXPECT_FALSE(dark.useNewestDesign);
    // The seed is the same as in the light theme although the primary colours differ, FF193B52
    // there and FFE7C4A2 here.
    EXPECT_EQ(argb(dark.seedColor), "FF193B52");
    EXPECT_EQ(argb(dark.primaryColor), "FFE7C4A2");
    EXPECT_EQ(argb(dark.pageBackground), "FF0E2028");
    EXPECT_EQ(argb(dark.appBarBackground), "FF182C38");
    EXPECT_EQ(argb(dark.appBarForeground), "FFF8F8F8");
    // value() throws when the colour is unset, so a dark theme that lacks one fails the test here
    // instead of comparing an empty colour.
    EXPECT_EQ(argb(dark.sliderActiveTrack.value()), "EECCCCCC");
    EXPECT_EQ(argb(dark.sliderInactiveTrack.value()), "CC666666");
    EXPECT_EQ(argb(dark.sliderThumb.value()), "FFFCFCFC");
    EXPECT_EQ(argb(dark.switchThumbOn.value()), "FFFCFCFC");
    EXPECT_EQ(argb(dark.switchThumbOff.value()), "FFAAAAAA");
}

// The length is counted in UTF-16 code units, as QString stores them. Counting characters would
// give the emoji 1 and FFB33939; counting UTF-8 bytes would give Zoë 4 and FFCD6133.
TEST(ThemeTables, ListImageColourByUtf16Length) {
    struct Case {
        QString text;
        const char *colour;
    };
    // The length modulo 5 picks the colour: 0 is FF218C74, 1 FFB33939, 2 FF84817A, 3 FF474787 and
    // 4 FFCD6133. Dora Q has length 6 and falls on 1, like A. The empty text has length 0 and
    // shares the colour of Bernd with length 5.
    const Case cases[] = {
        {"", "FF218C74"},
        {"Anna", "FFCD6133"},
        {"Bernd", "FF218C74"},                               // 5 mod 5
        {"Charlie", "FF84817A"},                             // 7 mod 5
        {"Zoë", "FF474787"},                                 // 3 code units
        {QString::fromUtf8("\xF0\x9F\x98\x80"), "FF84817A"}, // one emoji, two code units
        {"A", "FFB33939"},
        {"Dora Q", "FFB33939"},
        {"Quinn", "FF218C74"},
        {"Abcd", "FFCD6133"}, // 4
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(argb(ATheme::getListImageColor(c.text)), c.colour);
    }
}
