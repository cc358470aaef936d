#pragma once

#include <QByteArray>
#include <QImage>
#include <QQmlEngine>
#include <QQuickPaintedItem>
#include <QUrl>

// A local image file drawn into a circle, cropped to fill it. Decoding happens here rather than in
// an Image element so that a file that cannot be read is known at once and the caller can fall back.
class RoundImageView : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QUrl source READ source WRITE setSource NOTIFY sourceChanged)
    // The bytes of an encoded picture (a file chosen but not saved anywhere); drawn instead of the
    // source while they are not empty.
    Q_PROPERTY(QByteArray encodedImage READ encodedImage WRITE setEncodedImage NOTIFY encodedImageChanged)
    // True while a decoded picture is shown.
    Q_PROPERTY(bool ready READ ready NOTIFY readyChanged)

public:
    explicit RoundImageView(QQuickItem *parent = nullptr);

    QUrl source() const { return _source; }
    void setSource(const QUrl &source);
    QByteArray encodedImage() const { return _encodedImage; }
    void setEncodedImage(const QByteArray &data);
    bool ready() const { return !_image.isNull(); }
    // The size the picture was decoded at: just enough to cover the circle at the screens' pixel
    // density, never more than the picture's own.
    QSize decodedSize() const { return _image.size(); }

    void paint(QPainter *painter) override;

protected:
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;

signals:
    void sourceChanged();
    void encodedImageChanged();
    void readyChanged();
    // The file exists but is no picture this build can decode.
    void unreadable();

private:
    // Decodes the picture to draw again; says `unreadable` when there is one that cannot be decoded.
    void reload();
    // The side in device pixels that the shorter side of the decoded picture must reach.
    qreal coveredSide() const;

    QUrl _source;
    QByteArray _encodedImage;
    QImage _image;
    // True when the picture was decoded smaller than it is: a larger circle needs it decoded again.
    bool _scaledDown = false;
    bool _waitingForSize = false;
};
