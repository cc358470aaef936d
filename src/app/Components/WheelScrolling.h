#pragma once

#include <QObject>
#include <QPointF>
#include <QQmlEngine>

class QQuickItem;
class QWheelEvent;

// Scrolling with the wheel as desktop applications do, for every scrolling view of the process at
// once (conversation, lists, settings): one notch moves the content by the system's wheel setting
// in lines (QStyleHints::wheelScrollLines) at once, without a fling; a touchpad's pixel deltas move
// it by exactly those pixels; with Shift the wheel scrolls sideways where the view can. Ctrl with
// the wheel is left to the view (zooming). One instance in the window turns it on for the process:
//
//     WheelScrolling {}
class WheelScrolling : public QObject {
    Q_OBJECT
    QML_ELEMENT

public:
    // The height of a line of text that one wheel step counts, before the UI scaling.
    static constexpr qreal lineHeight = 20;

    explicit WheelScrolling(QObject *parent = nullptr);
    ~WheelScrolling() override;

    // The logical pixels one notch moves at the current UI scaling.
    static qreal pixelsPerNotch();
    // How far the event moves the content, in logical pixels along each axis (positive: towards
    // the content's end, down or right).
    static QPointF contentDistance(const QWheelEvent &event, qreal notchPixels);
    // Moves the flickable by that distance within its bounds; false when it cannot scroll that way.
    static bool scrollBy(QQuickItem *flickable, QPointF distance);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};
