#pragma once

#include <QColor>
#include <QQmlEngine>
#include <QQuickPaintedItem>

// The application's own icons, drawn as vector paths in one colour so that they stay sharp at every
// UI scaling: "chat", "calendar", "mail", "gear", "pencil", "bellSlash", "back", "person", "people".
class IconView : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)

public:
    explicit IconView(QQuickItem *parent = nullptr);

    QString name() const { return _name; }
    void setName(const QString &name);
    QColor color() const { return _color; }
    void setColor(const QColor &color);

    void paint(QPainter *painter) override;

signals:
    void nameChanged();
    void colorChanged();

private:
    QString _name;
    QColor _color = Qt::black;
};
