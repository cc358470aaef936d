#pragma once

#include "Themes/ATheme.h"

#include <QColor>
#include <QFont>
#include <QObject>
#include <QQmlEngine>

class QmlTheme;

// One text style of the theme: its scaled font, its colour and its line height.
//
//     StyledText { textStyle: Theme.text.listMain }
class ThemeTextStyle : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Reached through Theme.text")
    Q_PROPERTY(QFont font READ font NOTIFY changed)
    Q_PROPERTY(QColor color READ color NOTIFY changed)
    Q_PROPERTY(qreal lineHeight READ lineHeight NOTIFY changed)

public:
    // Emits changed whenever the owner does.
    ThemeTextStyle(ATheme::TextStyles style, QmlTheme *owner);

    ATheme::TextStyles style() const { return _style; }
    QFont font() const;
    QColor color() const;
    qreal lineHeight() const;

signals:
    void changed();

private:
    ATheme::TextStyles _style;
};
