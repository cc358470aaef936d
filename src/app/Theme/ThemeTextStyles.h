/*
 * Gives QML a fixed set of named pointers into an array of style objects that is filled once, in
 * the constructor. Each named getter passes its enum value to style(), which uses it as the array
 * index. The pointers stay the same for the life of the object, which is why the properties are
 * CONSTANT; a theme change reaches bindings through the changed signal of the ThemeTextStyle
 * behind the pointer. A further style needs an enum value below textStylesCount, a property and a
 * getter, while the constructor's loop covers it through the array's size.
 */
#pragma once

#include "ThemeTextStyle.h"

#include <QObject>
#include <QQmlEngine>
#include <array>

// Every text style of the theme by name, typed for QML:
//
//     font: Theme.text.chatMessage.font
class ThemeTextStyles : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Reached through Theme.text")
    Q_PROPERTY(ThemeTextStyle *listMain READ listMain CONSTANT)
    Q_PROPERTY(ThemeTextStyle *listSub READ listSub CONSTANT)
    Q_PROPERTY(ThemeTextStyle *listSubSpecialAction READ listSubSpecialAction CONSTANT)
    Q_PROPERTY(ThemeTextStyle *listDate READ listDate CONSTANT)
    Q_PROPERTY(ThemeTextStyle *listImage READ listImage CONSTANT)
    Q_PROPERTY(ThemeTextStyle *listImageMedium READ listImageMedium CONSTANT)
    Q_PROPERTY(ThemeTextStyle *listImageSmall READ listImageSmall CONSTANT)
    Q_PROPERTY(ThemeTextStyle *listBadge READ listBadge CONSTANT)
    Q_PROPERTY(ThemeTextStyle *listSetting READ listSetting CONSTANT)
    Q_PROPERTY(ThemeTextStyle *loginLabel READ loginLabel CONSTANT)
    Q_PROPERTY(ThemeTextStyle *loginButton READ loginButton CONSTANT)
    Q_PROPERTY(ThemeTextStyle *loginError READ loginError CONSTANT)
    Q_PROPERTY(ThemeTextStyle *chatNewMessage READ chatNewMessage CONSTANT)
    Q_PROPERTY(ThemeTextStyle *chatMessage READ chatMessage CONSTANT)
    Q_PROPERTY(ThemeTextStyle *chatDate READ chatDate CONSTANT)
    Q_PROPERTY(ThemeTextStyle *chatMessageSpecialAction READ chatMessageSpecialAction CONSTANT)
    Q_PROPERTY(ThemeTextStyle *chatMessageLink READ chatMessageLink CONSTANT)
    Q_PROPERTY(ThemeTextStyle *chatAttachmentText READ chatAttachmentText CONSTANT)
    Q_PROPERTY(ThemeTextStyle *chatAttachmentQuote READ chatAttachmentQuote CONSTANT)
    Q_PROPERTY(ThemeTextStyle *chatAttachmentQuoteAuthor READ chatAttachmentQuoteAuthor CONSTANT)
    Q_PROPERTY(ThemeTextStyle *chatDateSeparator READ chatDateSeparator CONSTANT)
    Q_PROPERTY(ThemeTextStyle *chatQuote READ chatQuote CONSTANT)
    Q_PROPERTY(ThemeTextStyle *chatQuoteAuthor READ chatQuoteAuthor CONSTANT)
    Q_PROPERTY(ThemeTextStyle *imageAppBar READ imageAppBar CONSTANT)
    Q_PROPERTY(ThemeTextStyle *appBar READ appBar CONSTANT)
    Q_PROPERTY(ThemeTextStyle *appBarSmall READ appBarSmall CONSTANT)
    Q_PROPERTY(ThemeTextStyle *appBarLarge READ appBarLarge CONSTANT)
    Q_PROPERTY(ThemeTextStyle *alertButton READ alertButton CONSTANT)
    Q_PROPERTY(ThemeTextStyle *chip READ chip CONSTANT)

public:
    // The owner becomes the parent of this object and also of the style objects, so it deletes
    // them all and nothing is deleted here. It must not be null: the styles would then have no
    // parent and no signal to forward.
    explicit ThemeTextStyles(QmlTheme *owner);

    // The getters need no null check, because the constructor has filled every slot before QML can
    // read one. For Theme.text.listMain.font the getter hands out the lasting object, and only the
    // font read after it asks the current theme.
    ThemeTextStyle *listMain() const { return style(ATheme::TextStyles::listMain); }
    ThemeTextStyle *listSub() const { return style(ATheme::TextStyles::listSub); }
    ThemeTextStyle *listSubSpecialAction() const { return style(ATheme::TextStyles::listSubSpecialAction); }
    ThemeTextStyle *listDate() const { return style(ATheme::TextStyles::listDate); }
    ThemeTextStyle *listImage() const { return style(ATheme::TextStyles::listImage); }
    ThemeTextStyle *listImageMedium() const { return style(ATheme::TextStyles::listImageMedium); }
    ThemeTextStyle *listImageSmall() const { return style(ATheme::TextStyles::listImageSmall); }
    ThemeTextStyle *listBadge() const { return style(ATheme::TextStyles::listBadge); }
    ThemeTextStyle *listSetting() const { return style(ATheme::TextStyles::listSetting); }
    ThemeTextStyle *loginLabel() const { return style(ATheme::TextStyles::loginLabel); }
    ThemeTextStyle *loginButton() const { return style(ATheme::TextStyles::loginButton); }
    ThemeTextStyle *loginError() const { return style(ATheme::TextStyles::loginError); }
    ThemeTextStyle *chatNewMessage() const { return style(ATheme::TextStyles::chatNewMessage); }
    ThemeTextStyle *chatMessage() const { return style(ATheme::TextStyles::chatMessage); }
    ThemeTextStyle *chatDate() const { return style(ATheme::TextStyles::chatDate); }
    ThemeTextStyle *chatMessageSpecialAction() const {
        return style(ATheme::TextStyles::chatMessageSpecialAction);
    }
    ThemeTextStyle *chatMessageLink() const { return style(ATheme::TextStyles::chatMessageLink); }
    ThemeTextStyle *chatAttachmentText() const { return style(ATheme::TextStyles::chatAttachmentText); }
    ThemeTextStyle *chatAttachmentQuote() const { return style(ATheme::TextStyles::chatAttachmentQuote); }
    ThemeTextStyle *chatAttachmentQuoteAuthor() const {
        return style(ATheme::TextStyles::chatAttachmentQuoteAuthor);
    }
    ThemeTextStyle *chatDateSeparator() const { return style(ATheme::TextStyles::chatDateSeparator); }
    ThemeTextStyle *chatQuote() const { return style(ATheme::TextStyles::chatQuote); }
    ThemeTextStyle *chatQuoteAuthor() const { return style(ATheme::TextStyles::chatQuoteAuthor); }
    ThemeTextStyle *imageAppBar() const { return style(ATheme::TextStyles::imageAppBar); }
    ThemeTextStyle *appBar() const { return style(ATheme::TextStyles::appBar); }
    ThemeTextStyle *appBarSmall() const { return style(ATheme::TextStyles::appBarSmall); }
    ThemeTextStyle *appBarLarge() const { return style(ATheme::TextStyles::appBarLarge); }
    ThemeTextStyle *alertButton() const { return style(ATheme::TextStyles::alertButton); }
    ThemeTextStyle *chip() const { return style(ATheme::TextStyles::chip); }

    // The enum value is the index, so the enumerators must run from 0 without gaps up to
    // textStylesCount - 1. With at(), a value beyond that throws std::out_of_range instead of
    // reading past the array.
    ThemeTextStyle *style(ATheme::TextStyles style) const { return _styles.at(std::size_t(style)); }

private:
    // Plain pointers, since the QmlTheme passed to the constructor owns the objects. The braces
    // make them null until the constructor's loop sets them.
    std::array<ThemeTextStyle *, ATheme::textStylesCount> _styles{};
};
