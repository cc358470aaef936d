/*
 * Draws a progress arc whose setters repaint only on a real change.
 */
#include "ProgressRingView.h"

#include <QPainter>

ProgressRingView::ProgressRingView(QQuickItem *parent)
    : QQuickPaintedItem(parent) {
    setAntialiasing(true);
}

void ProgressRingView::setValue(qreal value) {
    // Clamped before comparing, so 1.5 on a full ring changes nothing and emits nothing.
    value = std::clamp(value, 0.0, 1.0);
    if (value == _value) {
        return;
    }
    _value = value;
    emit valueChanged();
    update();
}

void ProgressRingView::setColor(const QColor &color) {
    if (color == _color) {
        return;
    }
    _color = color;
    emit colorChanged();
    update();
}

void ProgressRingView::setLineWidth(qreal width) {
    if (width == _lineWidth) {
        return;
    }
    _lineWidth = width;
    emit lineWidthChanged();
    update();
}

void ProgressRingView::paint(QPainter *painter) {
    // The pen straddles the arc, half its width on each side. A 100 by 60 item with line width 4
    // gives side 56 at (22, 2), so the stroke just touches the top edge.
    const qreal side = std::min(width(), height()) - _lineWidth;
    if (side <= 0 || _value <= 0) {
        return;
    }
    const QRectF ring((width() - side) / 2, (height() - side) / 2, side, side);
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(QPen(_color, _lineWidth, Qt::SolidLine, Qt::FlatCap));
    // Angles in sixteenths of a degree, counter-clockwise from three o'clock.
    painter->drawArc(ring, 90 * 16, -int(_value * 360 * 16));
}
