#pragma once

#include "EventBus/Notifier.h"
#include "ThemeElements.h"
#include "ThemeSizes.h"
#include "ThemeTextStyles.h"
#include "Themes/ATheme.h"

#include <QColor>
#include <QObject>
#include <QQmlEngine>
#include <memory>

// The current theme as QML sees it: every size, padding, text style and colour of the views comes
// from here, already scaled by the UI scaling factor. Sizes and styles are typed groups, so a
// misspelt key is a qmllint error rather than a silent 0:
//
//     anchors.margins: Theme.boxPadding.medium
//     height: Theme.element.listItemRow
//     StyledText { textStyle: Theme.text.chatMessage }
//
// The whole view tree is rebuilt when the theme changes; the change signals keep the window's own
// bindings (and anything else that outlives a rebuild) current.
class QmlTheme : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(Theme)
    QML_SINGLETON

    Q_PROPERTY(ThemeSizes *textPadding READ textPadding CONSTANT)
    Q_PROPERTY(ThemeSizes *boxPadding READ boxPadding CONSTANT)
    Q_PROPERTY(ThemeElements *element READ element CONSTANT)
    Q_PROPERTY(ThemeTextStyles *text READ text CONSTANT)

    Q_PROPERTY(bool dark READ dark NOTIFY changed)
    Q_PROPERTY(QColor barColor READ barColor NOTIFY changed)
    Q_PROPERTY(QColor pageBackground READ pageBackground NOTIFY changed)
    Q_PROPERTY(QColor inputAreaBackground READ inputAreaBackground NOTIFY changed)
    Q_PROPERTY(QColor rowSeparator READ rowSeparator NOTIFY changed)
    Q_PROPERTY(QColor tabBarBackground READ tabBarBackground NOTIFY changed)
    Q_PROPERTY(QColor tabBarActiveItem READ tabBarActiveItem NOTIFY changed)
    Q_PROPERTY(QColor tabBarInactiveItem READ tabBarInactiveItem NOTIFY changed)
    Q_PROPERTY(QColor badge READ badge NOTIFY changed)
    Q_PROPERTY(QColor unimportantBadge READ unimportantBadge NOTIFY changed)
    Q_PROPERTY(QColor neutralFill READ neutralFill NOTIFY changed)
    Q_PROPERTY(QColor ownBubble READ ownBubble NOTIFY changed)
    Q_PROPERTY(QColor otherBubble READ otherBubble NOTIFY changed)
    Q_PROPERTY(QColor reactionChip READ reactionChip NOTIFY changed)
    Q_PROPERTY(QColor quoteBar READ quoteBar NOTIFY changed)
    Q_PROPERTY(QColor composerStrip READ composerStrip NOTIFY changed)
    Q_PROPERTY(QColor dateSeparatorBackground READ dateSeparatorBackground NOTIFY changed)
    Q_PROPERTY(QColor floatingButton READ floatingButton NOTIFY changed)
    Q_PROPERTY(QColor floatingButtonIcon READ floatingButtonIcon NOTIFY changed)
    Q_PROPERTY(QColor inputText READ inputText NOTIFY changed)
    Q_PROPERTY(QColor dialogButton READ dialogButton NOTIFY changed)
    Q_PROPERTY(QColor galleryBar READ galleryBar NOTIFY changed)
    // The standard controls: Material's primary and accent, app bar and the dark theme's overrides
    // (an invalid colour keeps the toolkit's default).
    Q_PROPERTY(QColor primary READ primary NOTIFY changed)
    Q_PROPERTY(QColor appBarBackground READ appBarBackground NOTIFY changed)
    Q_PROPERTY(QColor appBarForeground READ appBarForeground NOTIFY changed)
    Q_PROPERTY(QColor sliderActiveTrack READ sliderActiveTrack NOTIFY changed)
    Q_PROPERTY(QColor sliderInactiveTrack READ sliderInactiveTrack NOTIFY changed)
    Q_PROPERTY(QColor sliderThumb READ sliderThumb NOTIFY changed)
    Q_PROPERTY(QColor switchThumbOn READ switchThumbOn NOTIFY changed)
    Q_PROPERTY(QColor switchThumbOff READ switchThumbOff NOTIFY changed)
    // Theme, brightness and scaling: a new key means a new view tree.
    Q_PROPERTY(QString key READ key NOTIFY changed)

public:
    explicit QmlTheme(QObject *parent = nullptr);
    ~QmlTheme() override;

    Q_INVOKABLE qreal scaled(qreal length) const;
    Q_INVOKABLE QColor listImageColor(const QString &text) const;

    ThemeSizes *textPadding() const { return _textPadding; }
    ThemeSizes *boxPadding() const { return _boxPadding; }
    ThemeElements *element() const { return _element; }
    ThemeTextStyles *text() const { return _text; }

    bool dark() const;
    QColor barColor() const;
    QColor pageBackground() const;
    QColor inputAreaBackground() const;
    QColor rowSeparator() const;
    QColor tabBarBackground() const;
    QColor tabBarActiveItem() const;
    QColor tabBarInactiveItem() const;
    QColor badge() const;
    QColor unimportantBadge() const;
    QColor neutralFill() const;
    QColor ownBubble() const;
    QColor otherBubble() const;
    QColor reactionChip() const;
    QColor quoteBar() const;
    QColor composerStrip() const;
    QColor dateSeparatorBackground() const;
    QColor floatingButton() const;
    QColor floatingButtonIcon() const;
    QColor inputText() const;
    QColor dialogButton() const;
    QColor galleryBar() const;
    QColor primary() const;
    QColor appBarBackground() const;
    QColor appBarForeground() const;
    QColor sliderActiveTrack() const;
    QColor sliderInactiveTrack() const;
    QColor sliderThumb() const;
    QColor switchThumbOn() const;
    QColor switchThumbOff() const;
    QString key() const;

signals:
    void changed();

private:
    static std::shared_ptr<ATheme> theme();

    ThemeSizes *_textPadding;
    ThemeSizes *_boxPadding;
    ThemeElements *_element;
    ThemeTextStyles *_text;
    NotifierCallback _onThemeChanged;
};
