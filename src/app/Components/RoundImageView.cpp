#include "RoundImageView.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImageReader>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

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
    // A profile picture may be thousands of pixels wide and every row keeps its own: it is decoded
    // only as large as the circle needs. Scaling by the shorter side covers the circle whichever
    // way the picture's orientation turns it.
    const QSize original = reader.device() ? reader.size() : QSize();
    const qreal side = coveredSide();
    // Before the layout gives the circle a size, the picture waits for it.
    _waitingForSize = reader.device() && side <= 0;
    _scaledDown = original.isValid() && side > 0 && side < std::min(original.width(), original.height());
    if (_scaledDown) {
        const qreal factor = side / std::min(original.width(), original.height());
        reader.setScaledSize(
            QSize(int(std::ceil(original.width() * factor)), int(std::ceil(original.height() * factor))));
    }
    _image = reader.device() && !_waitingForSize ? reader.read() : QImage();
    const bool failed = reader.device() && !_waitingForSize && _image.isNull();
    if (wasReady != ready()) {
        emit readyChanged();
    }
    if (failed) {
        // Told on the next turn: an owner that answers by changing the source would otherwise do
        // so inside the very binding that set it. A source replaced meanwhile is not reported.
        QMetaObject::invokeMethod(
            this,
            [this, failedSource = _source, failedData = _encodedImage] {
                if (_source == failedSource && _encodedImage == failedData && _image.isNull())
                    emit unreadable();
            },
            Qt::QueuedConnection);
    }
    update();
}

qreal RoundImageView::coveredSide() const {
    // The highest density of all screens: the window may move to any of them.
    return std::max(width(), height()) * qApp->devicePixelRatio();
}

void RoundImageView::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) {
    QQuickPaintedItem::geometryChange(newGeometry, oldGeometry);
    if ((_waitingForSize && coveredSide() > 0) ||
        (_scaledDown && coveredSide() > std::min(_image.width(), _image.height())))
        reload();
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
