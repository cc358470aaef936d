#include "IconView.h"

#include "IconPaths.h"

#include <QDebug>
#include <QPainter>

IconView::IconView(QQuickItem *parent)
    : QQuickPaintedItem(parent) {
    setAntialiasing(true);
}

void IconView::setName(const QString &name) {
    if (name == _name)
        return;
    _name = name;
    emit nameChanged();
    update();
}

void IconView::setColor(const QColor &color) {
    if (color == _color)
        return;
    _color = color;
    emit colorChanged();
    update();
}

void IconView::paint(QPainter *painter) {
    if (_name.isEmpty())
        return;
    const qreal side = qMin(width(), height());
    if (side <= 0)
        return;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->translate((width() - side) / 2, (height() - side) / 2);
    painter->scale(side / 24.0, side / 24.0);
    if (!paintIcon(*painter, _name, _color))
        qDebug().noquote() << "unknown icon:" << _name;
    painter->restore();
}
