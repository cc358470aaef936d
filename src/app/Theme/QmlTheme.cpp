/*
 * Hands the values of the current theme to QML. No colour is kept here: each getter asks again, so
 * it follows whatever theme the settings manager returns at that moment. The themeChanged event is
 * passed on as changed(), which tells QML that earlier values may be out of date.
 */
#include "QmlTheme.h"

#include "EventBus/NotifierManager.h"
#include "Settings/SettingsManager.h"

namespace {
// Some theme colours are optional. An absent one becomes a default QColor, whose isValid() is
// false, so it can still be told from a real colour such as black.
QColor orInvalid(const std::optional<QColor> &color) {
    return color.value_or(QColor());
}
} // namespace

// The helper objects get this as their parent, so Qt deletes them along with it. Both paddings use
// the same class and differ only in the ATheme function they are given to call.
QmlTheme::QmlTheme(QObject *parent)
    : QObject(parent)
    , _textPadding(new ThemeSizes(&ATheme::getTextPadding, this))
    , _boxPadding(new ThemeSizes(&ATheme::getBoxPadding, this))
    , _element(new ThemeElements(this))
    , _text(new ThemeTextStyles(this))
    , _onThemeChanged(makeNotifierCallback([this] { emit changed(); })) {
    NotifierManager::defaultManager().addListener(NotifierEvent::themeChanged, _onThemeChanged);
}

QmlTheme::~QmlTheme() {
    // The callback captures this and must not stay registered once the object is gone.
    NotifierManager::defaultManager().removeListener(NotifierEvent::themeChanged, _onThemeChanged);
}

// Returned by value, so the caller's shared_ptr keeps the theme alive until its expression ends,
// even if the settings switch to another theme meanwhile.
std::shared_ptr<ATheme> QmlTheme::theme() {
    return SettingsManager::theme();
}

qreal QmlTheme::scaled(qreal length) const {
    return theme()->scaledSize(length);
}

QColor QmlTheme::listImageColor(const QString &text) const {
    // A static function of ATheme, so no theme object is fetched here, unlike in the getters
    // around it.
    return ATheme::getListImageColor(text);
}

bool QmlTheme::dark() const {
    return theme()->isDark();
}
QColor QmlTheme::barColor() const {
    return theme()->barColor();
}
QColor QmlTheme::pageBackground() const {
    return theme()->pageBackgroundColor();
}
QColor QmlTheme::inputAreaBackground() const {
    return theme()->inputAreaBackgroundColor();
}
QColor QmlTheme::rowSeparator() const {
    return theme()->rowSeparatorColor();
}
QColor QmlTheme::tabBarBackground() const {
    return theme()->tabBarBackgroundColor();
}
QColor QmlTheme::tabBarActiveItem() const {
    return theme()->tabBarActiveItemColor();
}
QColor QmlTheme::tabBarInactiveItem() const {
    return theme()->tabBarInactiveItemColor();
}
QColor QmlTheme::badge() const {
    return theme()->badgeColor();
}
QColor QmlTheme::unimportantBadge() const {
    return theme()->unimportantBadgeColor();
}
QColor QmlTheme::neutralFill() const {
    return theme()->neutralFillColor();
}
QColor QmlTheme::ownBubble() const {
    return theme()->ownBubbleColor();
}
QColor QmlTheme::otherBubble() const {
    return theme()->otherBubbleColor();
}
QColor QmlTheme::reactionChip() const {
    return theme()->reactionChipColor();
}
QColor QmlTheme::quoteBar() const {
    return theme()->quoteBarColor();
}
QColor QmlTheme::composerStrip() const {
    return theme()->composerStripColor();
}
QColor QmlTheme::dateSeparatorBackground() const {
    return theme()->dateSeparatorBackgroundColor();
}
QColor QmlTheme::floatingButton() const {
    return theme()->floatingButtonColor();
}
QColor QmlTheme::floatingButtonIcon() const {
    return theme()->floatingButtonIconColor();
}
QColor QmlTheme::inputText() const {
    return theme()->inputTextColor();
}
QColor QmlTheme::dialogButton() const {
    return theme()->dialogButtonColor();
}
QColor QmlTheme::galleryBar() const {
    return theme()->galleryBarColor();
}
QColor QmlTheme::primary() const {
    // The colour is copied into the return value before the temporary shared_ptr from theme() is
    // released, so no reference into the theme data outlives the call.
    return theme()->themeData().primaryColor;
}
QColor QmlTheme::appBarBackground() const {
    return theme()->themeData().appBarBackground;
}
QColor QmlTheme::appBarForeground() const {
    return theme()->themeData().appBarForeground;
}
QColor QmlTheme::sliderActiveTrack() const {
    // The slider and switch colours are the optional ones. An unset one is passed on as invalid
    // with no substitute chosen here, so code that uses it has to expect that.
    return orInvalid(theme()->themeData().sliderActiveTrack);
}
QColor QmlTheme::sliderInactiveTrack() const {
    return orInvalid(theme()->themeData().sliderInactiveTrack);
}
QColor QmlTheme::sliderThumb() const {
    return orInvalid(theme()->themeData().sliderThumb);
}
QColor QmlTheme::switchThumbOn() const {
    return orInvalid(theme()->themeData().switchThumbOn);
}
QColor QmlTheme::switchThumbOff() const {
    return orInvalid(theme()->themeData().switchThumbOff);
}
QString QmlTheme::key() const {
    // The key comes from the settings manager, not from the theme object.
    return SettingsManager::defaultManager().getThemeKey();
}
