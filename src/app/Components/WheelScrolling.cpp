#include "WheelScrolling.h"

#include "Settings/SettingsManager.h"

#include <QGuiApplication>
#include <QQuickItem>
#include <QStyleHints>
#include <QWheelEvent>

namespace {
// Qt reports a notch of a mouse wheel as 120 eighths of a degree.
constexpr qreal notchAngle = 120;

struct Bounds {
    qreal min = 0;
    qreal max = 0;
};

// The positions the content may take along one axis, as the flickable's own bounds define them.
Bounds boundsOf(const QQuickItem *flickable, bool vertical) {
    const char *origin = vertical ? "originY" : "originX";
    const char *size = vertical ? "contentHeight" : "contentWidth";
    const char *before = vertical ? "topMargin" : "leftMargin";
    const char *after = vertical ? "bottomMargin" : "rightMargin";
    const qreal start = flickable->property(origin).toReal() - flickable->property(before).toReal();
    const qreal end = flickable->property(origin).toReal() + flickable->property(size).toReal() +
                      flickable->property(after).toReal() -
                      (vertical ? flickable->height() : flickable->width());
    return {start, std::max(start, end)};
}

bool moveAlong(QQuickItem *flickable, bool vertical, qreal distance) {
    if (distance == 0) {
        return false;
    }
    const Bounds bounds = boundsOf(flickable, vertical);
    if (bounds.max <= bounds.min) {
        return false;
    }
    const char *position = vertical ? "contentY" : "contentX";
    const qreal now = flickable->property(position).toReal();
    const qreal wanted = std::clamp(now + distance, bounds.min, bounds.max);
    if (wanted != now) {
        flickable->setProperty(position, wanted);
    }
    return true;
}
} // namespace

WheelScrolling::WheelScrolling(QObject *parent)
    : QObject(parent) {
    QCoreApplication::instance()->installEventFilter(this);
}

WheelScrolling::~WheelScrolling() {
    if (QCoreApplication *application = QCoreApplication::instance()) {
        application->removeEventFilter(this);
    }
}

qreal WheelScrolling::pixelsPerNotch() {
    const int lines = QGuiApplication::styleHints()->wheelScrollLines();
    return SettingsManager::theme()->scaledSize(lineHeight) * std::max(1, lines);
}

QPointF WheelScrolling::contentDistance(const QWheelEvent &event, qreal notchPixels) {
    // A wheel turned away from the user (positive delta) shows what is above: the content moves back.
    QPointF distance = event.pixelDelta().isNull() ? -QPointF(event.angleDelta()) / notchAngle * notchPixels
                                                   : -QPointF(event.pixelDelta());
    if ((event.modifiers() & Qt::ShiftModifier) && distance.x() == 0) {
        distance = QPointF(distance.y(), 0);
    }
    return distance;
}

bool WheelScrolling::scrollBy(QQuickItem *flickable, QPointF distance) {
    const bool movedY = moveAlong(flickable, true, distance.y());
    const bool movedX = moveAlong(flickable, false, distance.x());
    return movedX || movedY;
}

bool WheelScrolling::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() != QEvent::Wheel || !watched->inherits("QQuickFlickable")) {
        return false;
    }
    auto *wheel = static_cast<QWheelEvent *>(event);
    auto *flickable = static_cast<QQuickItem *>(watched);
    if ((wheel->modifiers() & Qt::ControlModifier) || !flickable->property("interactive").toBool()) {
        return false;
    }
    // A drag's fling still running would carry the content on past the step.
    QMetaObject::invokeMethod(flickable, "cancelFlick");
    if (!scrollBy(flickable, contentDistance(*wheel, pixelsPerNotch()))) {
        return false; // nothing to scroll that way here: an outer view may take it
    }
    wheel->accept();
    return true;
}
