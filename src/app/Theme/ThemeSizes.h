#pragma once

#include "Themes/ATheme.h"

#include <QObject>
#include <QQmlEngine>

class QmlTheme;

// One of the theme's padding tables (text or box paddings) as typed QML properties, so that a
// misspelt size is caught by qmllint instead of silently giving 0:
//
//     anchors.margins: Theme.boxPadding.medium
class ThemeSizes : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Reached through Theme.textPadding and Theme.boxPadding")
    Q_PROPERTY(qreal tiny READ tiny NOTIFY changed)
    Q_PROPERTY(qreal small READ small NOTIFY changed)
    Q_PROPERTY(qreal medium READ medium NOTIFY changed)
    Q_PROPERTY(qreal large READ large NOTIFY changed)
    Q_PROPERTY(qreal huge READ huge NOTIFY changed)
    Q_PROPERTY(qreal titleBar READ titleBar NOTIFY changed)

public:
    using Table = double (ATheme::*)(ATheme::Sizes) const;

    // Emits changed whenever the owner does.
    ThemeSizes(Table table, QmlTheme *owner);

    qreal tiny() const { return value(ATheme::Sizes::tiny); }
    qreal small() const { return value(ATheme::Sizes::small); }
    qreal medium() const { return value(ATheme::Sizes::medium); }
    qreal large() const { return value(ATheme::Sizes::large); }
    qreal huge() const { return value(ATheme::Sizes::huge); }
    qreal titleBar() const { return value(ATheme::Sizes::titleBar); }

signals:
    void changed();

private:
    qreal value(ATheme::Sizes size) const;

    Table _table;
};
