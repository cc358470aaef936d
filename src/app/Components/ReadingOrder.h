#pragma once

#include <QObject>
#include <QQmlEngine>

class QQuickItem;

// Screen readers and Tab go through an item's children in their order among their siblings, which
// is the order they were made in, not where they are drawn. This puts one where it is read.
class ReadingOrder : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit ReadingOrder(QObject *parent = nullptr)
        : QObject(parent) {}

    // Moves `item` right behind its sibling `before`; nothing when they are not siblings.
    Q_INVOKABLE static void placeAfter(QQuickItem *item, const QQuickItem *before);
};
