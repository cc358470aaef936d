#pragma once

#include <QColor>
#include <QQmlEngine>
#include <QQuickPaintedItem>

// A ring that fills clockwise from the top with `value` (0 to 1), drawn by the painter so that it
// looks the same with every scene graph renderer.
class ProgressRingView : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qreal value READ value WRITE setValue NOTIFY valueChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
    Q_PROPERTY(qreal lineWidth READ lineWidth WRITE setLineWidth NOTIFY lineWidthChanged)

public:
    explicit ProgressRingView(QQuickItem *parent = nullptr);

    qreal value() const { return _value; }
    void setValue(qreal value);
    QColor color() const { return _color; }
    void setColor(const QColor &color);
    qreal lineWidth() const { return _lineWidth; }
    void setLineWidth(qreal width);

    void paint(QPainter *painter) override;

signals:
    void valueChanged();
    void colorChanged();
    void lineWidthChanged();

private:
    qreal _value = 0;
    QColor _color = Qt::black;
    qreal _lineWidth = 4;
};
