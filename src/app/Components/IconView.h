#pragma once

#include <QColor>
#include <QQmlEngine>
#include <QQuickPaintedItem>

// The application's own icons, drawn as vector paths in one colour so that they stay sharp at every
// UI scaling: "chat", "calendar", "mail", "gear", "pencil", "bellSlash", "back", "person", "people".
// A shadow, when given, is the icon's shape blurred in the shadow colour below it: drawn by the
// painter, so it needs no shader.
class IconView : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
    Q_PROPERTY(QColor shadowColor READ shadowColor WRITE setShadowColor NOTIFY shadowChanged)
    // The shadow's blur radius in logical pixels; 0 draws no shadow.
    Q_PROPERTY(qreal shadowBlur READ shadowBlur WRITE setShadowBlur NOTIFY shadowChanged)

public:
    explicit IconView(QQuickItem *parent = nullptr);

    QString name() const { return _name; }
    void setName(const QString &name);
    QColor color() const { return _color; }
    void setColor(const QColor &color);
    QColor shadowColor() const { return _shadowColor; }
    void setShadowColor(const QColor &color);
    qreal shadowBlur() const { return _shadowBlur; }
    void setShadowBlur(qreal radius);

    void paint(QPainter *painter) override;

signals:
    void nameChanged();
    void colorChanged();
    void shadowChanged();

private:
    QString _name;
    // Draws the icon in a colour onto the painter, centred and scaled into the item.
    bool paintShape(QPainter &painter, const QColor &color) const;
    void paintShadow(QPainter &painter) const;

    QColor _color = Qt::black;
    QColor _shadowColor = Qt::transparent;
    qreal _shadowBlur = 0;
};
