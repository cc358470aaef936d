#pragma once

#include <QColor>
#include <QQmlEngine>
#include <QQuickPaintedItem>

// Rounds the corners of whatever lies below it by painting the four corners outside a rounded
// rectangle in the colour of the background. It needs no shader, so it looks the same with every
// scene graph renderer, and the pictures below it can be plain images that decode off the GUI thread.
class RoundedCornersView : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qreal radius READ radius WRITE setRadius NOTIFY radiusChanged)
    // The colour around the rounded rectangle.
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)

public:
    explicit RoundedCornersView(QQuickItem *parent = nullptr);

    qreal radius() const { return _radius; }
    void setRadius(qreal radius);
    QColor color() const { return _color; }
    void setColor(const QColor &color);

    void paint(QPainter *painter) override;

signals:
    void radiusChanged();
    void colorChanged();

private:
    qreal _radius = 0;
    QColor _color;
};
