#include "RoundImageView.h"

#include "Platform/WorkerThreads.h"

#include <QGuiApplication>
#include <QPainter>

#include <algorithm>
#include <cmath>

RoundImageView::RoundImageView(QQuickItem *parent)
    : QQuickPaintedItem(parent) {
    setAntialiasing(true);
    // Taken as soon as it is there even when no frame asks for it.
    connect(&_makingWatcher, &QFutureWatcher<RoundPicture>::finished, this, [this] {
        if (_making.isFinished())
            takeMadePicture();
    });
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

QSize RoundImageView::circleSize() const {
    return QSize(int(std::ceil(width() * qApp->devicePixelRatio())),
                 int(std::ceil(height() * qApp->devicePixelRatio())));
}

void RoundImageView::reload() {
    const bool wasReady = ready();
    _picture = RoundPicture();
    _makingWatcher.setFuture(QFuture<RoundPicture>());
    _making = QFuture<RoundPicture>();
    const bool hasPicture = !_encodedImage.isEmpty() || _source.isLocalFile();
    // Before the layout gives the circle a size, the picture waits for it.
    _waitingForSize = hasPicture && coveredSide() <= 0;
    if (hasPicture && !_waitingForSize) {
        _requestedCircle = circleSize();
        // Made on a worker thread: a list that creates a screenful of rows prepares their pictures
        // side by side instead of one after the other.
        const RoundPicture::Request request{_source.toLocalFile(), _encodedImage, coveredSide(),
                                            _requestedCircle, qApp->devicePixelRatio()};
        _making = onWorkerThread([request] { return RoundPicture::make(request); });
        _makingWatcher.setFuture(_making);
        // The next frame waits for it (updatePolish), so the circle never shows empty.
        polish();
    }
    if (wasReady != ready()) {
        emit readyChanged();
    }
    update();
}

void RoundImageView::takeMadePicture() {
    if (!_making.isValid())
        return;
    _picture = _making.result();
    _making = QFuture<RoundPicture>();
    if (_picture.decoded.isNull()) {
        emit readyChanged();
        reportUnreadable();
    }
    update();
}

void RoundImageView::reportUnreadable() {
    // Told on the next turn: an owner that answers by changing the source would otherwise do so
    // inside the very binding that set it. A source replaced meanwhile is not reported.
    QMetaObject::invokeMethod(
        this,
        [this, failedSource = _source, failedData = _encodedImage] {
            if (_source == failedSource && _encodedImage == failedData && !ready())
                emit unreadable();
        },
        Qt::QueuedConnection);
}

void RoundImageView::updatePolish() {
    takeMadePicture();
}

QSize RoundImageView::decodedSize() const {
    return _making.isValid() ? _making.result().decoded.size() : _picture.decoded.size();
}

qreal RoundImageView::coveredSide() const {
    // The highest density of all screens: the window may move to any of them.
    return std::max(width(), height()) * qApp->devicePixelRatio();
}

void RoundImageView::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) {
    QQuickPaintedItem::geometryChange(newGeometry, oldGeometry);
    // A size that arrives while the picture is made (a width, then its height) asks for it anew.
    const bool resizedWhileMaking = _making.isValid() && circleSize() != _requestedCircle;
    const QSize decoded = _picture.decoded.size();
    if ((_waitingForSize && coveredSide() > 0) || resizedWhileMaking ||
        (_picture.scaledDown && coveredSide() > std::min(decoded.width(), decoded.height())))
        reload();
}

void RoundImageView::paint(QPainter *painter) {
    // Drawn while the window's thread waits: a picture still being made is waited for here.
    const RoundPicture picture = _making.isValid() ? _making.result() : _picture;
    if (picture.decoded.isNull() || width() <= 0 || height() <= 0) {
        return;
    }
    const QRectF target(0, 0, width(), height());
    const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    if (!picture.circle.isNull() && picture.circle.size() == circleSize() &&
        qFuzzyCompare(ratio, picture.circle.devicePixelRatio())) {
        painter->drawImage(target, picture.circle);
        return;
    }
    // A size or a screen the circle was not cut for.
    RoundPicture::paintCircle(*painter, target, picture.decoded);
}
