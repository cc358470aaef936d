#pragma once

#include "RoundPicture.h"

#include <QByteArray>
#include <QFuture>
#include <QFutureWatcher>
#include <QQmlEngine>
#include <QQuickPaintedItem>
#include <QUrl>

// A local image file drawn into a circle, cropped to fill it. Decoding happens here rather than in
// an Image element so that a file that cannot be read is known at once and the caller can fall back:
// the picture is read and cut on a worker thread and taken before the next frame.
class RoundImageView : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QUrl source READ source WRITE setSource NOTIFY sourceChanged)
    // The bytes of an encoded picture (a file chosen but not saved anywhere); drawn instead of the
    // source while they are not empty.
    Q_PROPERTY(QByteArray encodedImage READ encodedImage WRITE setEncodedImage NOTIFY encodedImageChanged)
    // True while a picture is shown or made for the next frame (false again if it cannot be read).
    Q_PROPERTY(bool ready READ ready NOTIFY readyChanged)

public:
    explicit RoundImageView(QQuickItem *parent = nullptr);

    QUrl source() const { return _source; }
    void setSource(const QUrl &source);
    QByteArray encodedImage() const { return _encodedImage; }
    void setEncodedImage(const QByteArray &data);
    bool ready() const { return !_picture.decoded.isNull() || _making.isValid(); }
    // The size the picture was decoded at: just enough to cover the circle at the screens' pixel
    // density, never more than the picture's own. Waits for a decoding on its way.
    QSize decodedSize() const;

    void paint(QPainter *painter) override;

protected:
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;
    void updatePolish() override;

signals:
    void sourceChanged();
    void encodedImageChanged();
    void readyChanged();
    // The file exists but is no picture this build can decode.
    void unreadable();

private:
    // Makes the picture to draw again; says `unreadable` when there is one that cannot be decoded.
    void reload();
    // The side in device pixels that the shorter side of the decoded picture must reach.
    qreal coveredSide() const;
    // The circle's size in device pixels.
    QSize circleSize() const;
    // The worker's result becomes the picture; a failed one makes the view unready.
    void takeMadePicture();
    void reportUnreadable();

    QUrl _source;
    QByteArray _encodedImage;
    RoundPicture _picture;
    // Valid while the picture is made on a worker thread, for a circle of this size.
    QFuture<RoundPicture> _making;
    QFutureWatcher<RoundPicture> _makingWatcher;
    QSize _requestedCircle;
    bool _waitingForSize = false;
};
