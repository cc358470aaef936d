#pragma once

#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

// Finding and clicking items of a real window, by object name.

// Searches the visual children (where delegates and popups' contents live) and the object children.
inline QObject *findByName(QObject *root, const QString &name) {
    if (!root) {
        return nullptr;
    }
    if (root->objectName() == name) {
        return root;
    }
    if (auto *item = qobject_cast<QQuickItem *>(root)) {
        for (QQuickItem *child : item->childItems()) {
            if (QObject *found = findByName(child, name)) {
                return found;
            }
        }
    }
    for (QObject *child : root->children()) {
        if (QObject *found = findByName(child, name)) {
            return found;
        }
    }
    return nullptr;
}

inline QQuickItem *findItem(QObject *root, const QString &name) {
    return qobject_cast<QQuickItem *>(findByName(root, name));
}

// A point of an item in window coordinates; (0.5, 0.5) is its centre.
inline QPoint pointIn(const QQuickItem *item, qreal fx = 0.5, qreal fy = 0.5) {
    return item->mapToScene(QPointF(item->width() * fx, item->height() * fy)).toPoint();
}

inline void clickAt(QQuickItem *item, qreal fx = 0.5, qreal fy = 0.5) {
    QTest::mouseClick(item->window(), Qt::LeftButton, Qt::NoModifier, pointIn(item, fx, fy));
}
