#pragma once

#include <QObject>
#include <QPointF>
#include <QQmlEngine>
#include <QSizeF>

// The zoom and position of a picture drawn at its natural size: view point = offset + scale × picture
// point. Once the picture's size is known it is fitted into the view, centred, and its margins are
// chosen so that the fitted picture (with the empty bands beside it) cannot be moved or zoomed
// out; from there the user zooms between 0.05 and 2.0 and moves it, never so far that the view shows
// more than the picture and its margins. Before the fit the margins are infinite: nothing holds the
// picture in place.
//
//     ImageZoom { id: zoom; viewSize: Qt.size(width, height) }
//     Image { x: zoom.offset.x; y: zoom.offset.y; scale: zoom.scale; transformOrigin: Item.TopLeft }
class ImageZoom : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QSizeF viewSize READ viewSize WRITE setViewSize NOTIFY viewSizeChanged)
    Q_PROPERTY(qreal scale READ scale NOTIFY transformChanged)
    Q_PROPERTY(QPointF offset READ offset NOTIFY transformChanged)
    // In picture pixels, added on both sides of the picture.
    Q_PROPERTY(qreal horizontalMargin READ horizontalMargin NOTIFY transformChanged)
    Q_PROPERTY(qreal verticalMargin READ verticalMargin NOTIFY transformChanged)
    Q_PROPERTY(bool fitted READ fitted NOTIFY transformChanged)

public:
    static constexpr qreal minimumScale = 0.05;
    static constexpr qreal maximumScale = 2.0;

    // The first look at a picture: its scale, its offset and its margins.
    struct Fit {
        qreal scale;
        QPointF offset;
        qreal horizontalMargin;
        qreal verticalMargin;
    };
    // Fits the picture entirely into the view, centred; the fit may enlarge a small picture beyond
    // the user's maximum but never shrinks one below the minimum.
    static Fit fitFor(QSizeF picture, QSizeF view);

    explicit ImageZoom(QObject *parent = nullptr);

    QSizeF viewSize() const { return _viewSize; }
    void setViewSize(QSizeF size);
    qreal scale() const { return _scale; }
    QPointF offset() const { return _offset; }
    qreal horizontalMargin() const { return _horizontalMargin; }
    qreal verticalMargin() const { return _verticalMargin; }
    bool fitted() const { return _fitted; }

    // Fits the picture into the current view, once: later calls (a resized window) change nothing.
    Q_INVOKABLE void fit(QSizeF picture);
    // Zooms by the factor about a point of the view, which stays where it is as far as the limits allow.
    Q_INVOKABLE void zoomBy(qreal factor, QPointF focus);
    // Moves the picture by a distance in the view.
    Q_INVOKABLE void panBy(QPointF distance);

signals:
    void viewSizeChanged();
    void transformChanged();

private:
    // The offset moved back so that the view shows nothing outside the picture and its margins.
    QPointF clampedOffset(QPointF offset, qreal scale) const;
    void setTransform(qreal scale, QPointF offset);

    QSizeF _viewSize;
    QSizeF _picture;
    qreal _scale = 1;
    QPointF _offset;
    qreal _horizontalMargin;
    qreal _verticalMargin;
    bool _fitted = false;
};
