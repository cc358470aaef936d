#pragma once

#include "Themes/TextStyle.h"
#include "Themes/ThemePalette.h"
#include "Themes/ToolkitTheme.h"

#include <QColor>
#include <QObject>
#include <QString>

// The sizes, text styles, elements and colours that views ask for. Every length is multiplied by the
// UI scaling factor, so one setting enlarges or shrinks the whole interface. The concrete themes
// differ only in colours.
class ATheme {
    Q_GADGET

public:
    enum class Sizes { tiny, small, medium, large, huge, titleBar };
    Q_ENUM(Sizes)

    enum class TextStyles {
        listMain,
        listSub,
        listSubSpecialAction,
        listDate,
        listImage,
        listImageMedium,
        listImageSmall,
        listBadge,
        listSetting,
        loginLabel,
        loginButton,
        loginError,
        chatNewMessage,
        chatMessage,
        chatDate,
        chatMessageSpecialAction,
        chatMessageLink,
        chatAttachmentText,
        chatAttachmentQuote,
        chatAttachmentQuoteAuthor,
        chatDateSeparator,
        chatQuote,
        chatQuoteAuthor,
        imageAppBar,
        appBar,
        appBarSmall,
        appBarLarge,
        alertButton,
        chip,
    };
    Q_ENUM(TextStyles)

    enum class Elements {
        chatBoxBorder,
        chatNewMessageMin,
        chatNewMessageMax,
        chatSendButton,
        groupChatMessageAvatar,
        listBadge,
        listBadgeUnimportant,
        listItemRow,
        settingsRow,
        largeSettingsRow,
        chatIcons,
        fileAttachmentIcons,
        removeImageIcon,
        fileAttachmentsRow,
        quoteRow,
        floatingActionButton,
    };
    Q_ENUM(Elements)

    static constexpr int sizesCount = 6;
    static constexpr int textStylesCount = 29;
    static constexpr int elementsCount = 16;

    virtual ~ATheme() = default;

    virtual bool isDark() const = 0;

    double scalingFactor() const { return _scalingFactor; }
    void setScalingFactor(double factor) { _scalingFactor = factor; }
    // The length times the scaling factor, rounded to a whole number with halves away from zero.
    double scaledSize(double length) const;

    static double getUnscaledTextPadding(Sizes size);
    static double getUnscaledBoxPadding(Sizes size);
    static double getUnscaledElementSize(Elements element);
    double getTextPadding(Sizes size) const { return scaledSize(getUnscaledTextPadding(size)); }
    double getBoxPadding(Sizes size) const { return scaledSize(getUnscaledBoxPadding(size)); }
    double getElementSize(Elements element) const { return scaledSize(getUnscaledElementSize(element)); }

    virtual QColor getTextColor(TextStyles style) const = 0;
    // A new style: scaled size, weight, slant and line height of the table, the theme's colour.
    TextStyle getStyle(TextStyles style) const;
    // Background of a round image that shows initials: the same name always gets the same colour.
    static QColor getListImageColor(const QString &text);

    // Plain data for the toolkit's controls; built anew on every call.
    virtual ToolkitTheme themeData() const = 0;
    virtual const ThemePalette &palette() const = 0;

    QColor barColor() const { return color(palette().bar); }
    QColor pageBackgroundColor() const { return color(palette().pageBackground); }
    QColor inputAreaBackgroundColor() const { return color(palette().inputAreaBackground); }
    QColor rowSeparatorColor() const { return color(palette().rowSeparator); }
    QColor tabBarBackgroundColor() const { return color(palette().tabBarBackground); }
    QColor tabBarActiveItemColor() const { return color(palette().tabBarActiveItem); }
    QColor tabBarInactiveItemColor() const { return color(palette().tabBarInactiveItem); }
    QColor badgeColor() const { return color(palette().badge); }
    QColor unimportantBadgeColor() const { return color(palette().unimportantBadge); }
    QColor neutralFillColor() const { return color(palette().neutralFill); }
    QColor ownBubbleColor() const { return color(palette().ownBubble); }
    QColor otherBubbleColor() const { return color(palette().otherBubble); }
    QColor reactionChipColor() const { return color(palette().reactionChip); }
    QColor quoteBarColor() const { return color(palette().quoteBar); }
    QColor composerStripColor() const { return color(palette().composerStrip); }
    QColor dateSeparatorBackgroundColor() const { return color(palette().dateSeparatorBackground); }
    QColor floatingButtonColor() const { return color(palette().floatingButton); }
    QColor floatingButtonIconColor() const { return color(palette().floatingButtonIcon); }
    QColor inputTextColor() const { return color(palette().inputText); }
    QColor dialogButtonColor() const { return color(palette().dialogButton); }
    QColor galleryBarColor() const { return color(palette().galleryBar); }

protected:
    static QColor color(QRgb argb) { return QColor::fromRgba(argb); }

private:
    double _scalingFactor = 1.0;
};
