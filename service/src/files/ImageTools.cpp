/*
 * Puts Qt's image reader and writer behind plain byte strings. A caller can look at the header
 * alone, decode to a QImage within the pixel limit, shrink that and encode it again. No state is
 * kept between calls, and input bytes are viewed in place, so they must stay alive until the call
 * returns.
 */
#include "files/ImageTools.h"

#include "core/Limits.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>
#include <QPainter>

namespace {

// The array points at the caller's memory without copying it, so it must not outlive `bytes`.
QByteArray wrap(std::string_view bytes) {
    return QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

std::string encode(const QImage &image, const char *format, int quality) {
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format, quality);
    return data.toStdString();
}

} // namespace

std::optional<ImageTools::Header> ImageTools::readHeader(std::string_view bytes) {
    QByteArray data = wrap(bytes);
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // No format is passed to the reader, so Qt works it out from the content; a filename plays no
    // part.
    const QByteArray format = reader.format().toLower();
    static const std::pair<const char *, const char *> known[] = {
        {"png", "image/png"}, {"jpeg", "image/jpeg"}, {"jpg", "image/jpeg"}, {"gif", "image/gif"}};
    for (const auto &[name, contentType] : known) {
        if (format == name) {
            const QSize size = reader.size();
            if (!size.isValid() || size.isEmpty()) {
                return std::nullopt;
            }
            const std::string extension = format == "jpeg" ? "jpg" : format.toStdString();
            return Header{extension, contentType, size.width(), size.height()};
        }
    }
    return std::nullopt;
}

std::optional<QImage> ImageTools::decode(std::string_view bytes) {
    QByteArray data = wrap(bytes);
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // A small file may claim an enormous canvas; refuse to allocate for it.
    const QSize size = reader.size();
    // One side is widened before the multiplication: 70000 x 70000 is 4.9 billion, which does not
    // fit a 32-bit int.
    if (!size.isValid() || static_cast<int64_t>(size.width()) * size.height() > Limits::maxImagePixels) {
        return std::nullopt;
    }
    QImage image = reader.read();
    if (image.isNull()) {
        return std::nullopt;
    }
    return image;
}

QImage ImageTools::fitInto(const QImage &image, int maxSide) {
    if (image.width() <= maxSide && image.height() <= maxSide) {
        return image;
    }
    // The longer side gets maxSide and the other follows: 1600 x 900 with a maxSide of 400 gives
    // 400 x 225.
    return image.scaled(maxSide, maxSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

std::string ImageTools::encodePng(const QImage &image) {
    // Quality -1 leaves the choice to Qt's default for the format.
    return encode(image, "PNG", -1);
}

std::string ImageTools::encodeJpeg(const QImage &image) {
    // JPEG has no alpha: flatten onto white so transparent areas do not turn black.
    QImage flat(image.size(), QImage::Format_RGB32);
    flat.fill(Qt::white);
    QPainter painter(&flat);
    painter.drawImage(0, 0, image);
    painter.end();
    return encode(flat, "JPEG", 85);
}
