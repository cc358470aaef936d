#include "RoundImageView.h"

#include <QBuffer>
#include <QImageReader>
#include <QPainter>
#include <QPainterPath>

RoundImageView::RoundImageView(QQuickItem *parent)
    : QQuickPaintedItem(parent) {
    setAntialiasing(true);
}

void RoundImageView::setSource(const QUrl &source) {
    if (source == _source) {
        return;
    }
    _source = source;
    emit sourceChanged();
    reload();
}

void RoundImageView::setEncodedImage(const QByteArray &data) {
    if (data == _encodedImage) {
        return;
    }
    _encodedImage = data;
    emit encodedImageChanged();
    reload();
}

void RoundImageView::reload() {
    const bool wasReady = ready();
    QBuffer buffer(&_encodedImage);
    QImageReader reader;
    if (!_encodedImage.isEmpty()) {
        reader.setDevice(&buffer);
    } else if (_source.isLocalFile()) {
        reader.setFileName(_source.toLocalFile());
    }
    reader.setAutoTransform(true);
    _image = reader.device() ? reader.read() : QImage();
    const bool failed = reader.device() && _image.isNull();
    if (wasReady != ready()) {
        emit readyChanged();
    }
    if (failed) {
        emit unreadable();
    }
    update();
}

void RoundImageView::paint(QPainter *painter) {
    if (_image.isNull() || width() <= 0 || height() <= 0) {
        return;
    }
    const QRectF target(0, 0, width(), height());
    // Crop the picture's centre to the circle's aspect ratio.
    const QSizeF cropped = QSizeF(target.size()).scaled(_image.size(), Qt::KeepAspectRatio);
    const QRectF sourceRect(
        QPointF((_image.width() - cropped.width()) / 2, (_image.height() - cropped.height()) / 2), cropped);
    QPainterPath circle;
    circle.addEllipse(target);
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->setClipPath(circle);
    painter->drawImage(target, _image, sourceRect);
}
