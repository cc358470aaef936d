#include "RoundPicture.h"

#include <QBuffer>
#include <QImageReader>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

RoundPicture RoundPicture::make(const Request &request) {
    QByteArray data = request.data;
    QBuffer buffer(&data);
    QImageReader reader;
    if (!data.isEmpty())
        reader.setDevice(&buffer);
    else
        reader.setFileName(request.path);
    reader.setAutoTransform(true);
    // A profile picture may be thousands of pixels wide and every row keeps its own: it is decoded
    // only as large as the circle needs. Scaling by the shorter side covers the circle whichever
    // way the picture's orientation turns it.
    RoundPicture picture;
    const QSize original = reader.size();
    const qreal side = request.coveredSide;
    picture.scaledDown =
        original.isValid() && side > 0 && side < std::min(original.width(), original.height());
    if (picture.scaledDown) {
        const qreal factor = side / std::min(original.width(), original.height());
        reader.setScaledSize(
            QSize(int(std::ceil(original.width() * factor)), int(std::ceil(original.height() * factor))));
    }
    picture.decoded = reader.read();
    if (picture.decoded.isNull() || request.circleSize.isEmpty())
        return picture;
    picture.circle = QImage(request.circleSize, QImage::Format_ARGB32_Premultiplied);
    picture.circle.fill(Qt::transparent);
    {
        QPainter painter(&picture.circle);
        paintCircle(painter, QRectF(QPointF(0, 0), QSizeF(request.circleSize)), picture.decoded);
    }
    picture.circle.setDevicePixelRatio(request.devicePixelRatio);
    return picture;
}

void RoundPicture::paintCircle(QPainter &painter, const QRectF &target, const QImage &picture) {
    const QSizeF cropped = target.size().scaled(picture.size(), Qt::KeepAspectRatio);
    const QRectF sourceRect(
        QPointF((picture.width() - cropped.width()) / 2, (picture.height() - cropped.height()) / 2), cropped);
    QPainterPath circle;
    circle.addEllipse(target);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setClipPath(circle);
    painter.drawImage(target, picture, sourceRect);
}
