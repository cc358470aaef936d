#include "QmlTheme.h"

#include "Service/NotifierManager.h"
#include "Service/SettingsManager.h"

#include <QDebug>
#include <QMetaEnum>

namespace {
template <typename Enum> std::optional<Enum> lookUp(const QString &key) {
    bool found = false;
    const int value = QMetaEnum::fromType<Enum>().keyToValue(key.toLatin1().constData(), &found);
    if (!found) {
        qDebug().noquote() << "unknown theme key:" << key;
        return std::nullopt;
    }
    return static_cast<Enum>(value);
}

QColor orInvalid(const std::optional<QColor> &color) {
    return color.value_or(QColor());
}
} // namespace

QmlTheme::QmlTheme(QObject *parent)
    : QObject(parent)
    , _onThemeChanged(makeNotifierCallback([this] { emit changed(); })) {
    NotifierManager::defaultManager().addListener(NotifierEvent::themeChanged, _onThemeChanged);
}

QmlTheme::~QmlTheme() {
    NotifierManager::defaultManager().removeListener(NotifierEvent::themeChanged, _onThemeChanged);
}

std::shared_ptr<ATheme> QmlTheme::theme() {
    return SettingsManager::theme();
}

qreal QmlTheme::scaled(qreal length) const {
    return theme()->scaledSize(length);
}

qreal QmlTheme::textPadding(const QString &size) const {
    const auto key = lookUp<ATheme::Sizes>(size);
    return key ? theme()->getTextPadding(*key) : 0;
}

qreal QmlTheme::boxPadding(const QString &size) const {
    const auto key = lookUp<ATheme::Sizes>(size);
    return key ? theme()->getBoxPadding(*key) : 0;
}

qreal QmlTheme::element(const QString &element) const {
    const auto key = lookUp<ATheme::Elements>(element);
    return key ? theme()->getElementSize(*key) : 0;
}

QFont QmlTheme::font(const QString &textStyle) const {
    const auto key = lookUp<ATheme::TextStyles>(textStyle);
    return key ? theme()->getStyle(*key).font() : QFont();
}

QColor QmlTheme::textColor(const QString &textStyle) const {
    const auto key = lookUp<ATheme::TextStyles>(textStyle);
    return key ? theme()->getTextColor(*key) : QColor();
}

qreal QmlTheme::lineHeight(const QString &textStyle) const {
    const auto key = lookUp<ATheme::TextStyles>(textStyle);
    return key ? theme()->getStyle(*key).lineHeight : 1.0;
}

QColor QmlTheme::listImageColor(const QString &text) const {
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
QColor QmlTheme::primary() const {
    return theme()->themeData().primaryColor;
}
QColor QmlTheme::appBarBackground() const {
    return theme()->themeData().appBarBackground;
}
QColor QmlTheme::appBarForeground() const {
    return theme()->themeData().appBarForeground;
}
QColor QmlTheme::sliderActiveTrack() const {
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
    return SettingsManager::defaultManager().getThemeKey();
}
