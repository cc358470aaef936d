/*
 * Paints the four corner areas outside a rounded rectangle in one colour and leaves the middle
 * untouched, so that what lies beneath shows through.
 */
#include "RoundedCornersView.h"

#include <QPainter>
#include <QPainterPath>

RoundedCornersView::RoundedCornersView(QQuickItem *parent)
    : QQuickPaintedItem(parent) {
    setAntialiasing(true);
}

void RoundedCornersView::setRadius(qreal radius) {
    if (radius == _radius) {
        return;
    }
    _radius = radius;
    emit radiusChanged();
    update();
}

void RoundedCornersView::setColor(const QColor &color) {
    if (color == _color) {
        return;
    }
    _color = color;
    emit colorChanged();
    update();
}

void RoundedCornersView::paint(QPainter *painter) {
    if (_radius <= 0 || width() <= 0 || height() <= 0) {
        return;
    }
    QPainterPath outside;
    outside.addRect(boundingRect());
    QPainterPath inside;
    inside.addRoundedRect(boundingRect(), _radius, _radius);
    painter->setRenderHint(QPainter::Antialiasing);
    // At 100 by 100 with radius 10, each painted piece stays within a 10 by 10 corner square.
    painter->fillPath(outside.subtracted(inside), _color);
}
