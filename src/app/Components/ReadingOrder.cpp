/*
 * Restacks an item after another once both are known to share a parent.
 */
#include "ReadingOrder.h"

#include <QQuickItem>

void ReadingOrder::placeAfter(QQuickItem *item, const QQuickItem *before) {
    if (item && before && item != before && item->parentItem() == before->parentItem()) {
        item->stackAfter(before);
    }
}
