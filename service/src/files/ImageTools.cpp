/*
 * Recognises, shrinks and re-encodes pictures held in memory. Pixels are read only through
 * decode(), which applies the size limit, and the scaled methods then pass the image through
 * fitInto() and an encoder. No state is kept between calls, and input that cannot be decoded comes
 * back as nothing rather than as an exception.
 */
#include "files/ImageTools.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>
#include <QPainter>

namespace {

// The array points at the caller's bytes without copying them, so it must not outlive them; both
// users drop it before they return.
QByteArray wrap(std::string_view bytes) {
    return QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

std::optional<QImage> decode(std::string_view bytes) {
    QByteArray data = wrap(bytes);
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // A small file may claim an enormous canvas; refuse to allocate for it.
    const QSize size = reader.size();
    // Multiplied in 64 bits, since the product of two ints could overflow. 8000 x 5000 is exactly
    // 40,000,000 and still passes.
    if (size.isValid() && static_cast<int64_t>(size.width()) * size.height() > 40'000'000) {
        return std::nullopt;
    }
    QImage image = reader.read();
    if (image.isNull()) {
        return std::nullopt;
    }
    return image;
}

QImage fitInto(const QImage &image, int maxSide) {
    if (image.width() <= maxSide && image.height() <= maxSide) {
        return image;
    }
    // The longer side becomes maxSide and the other follows: 1000 x 500 with a limit of 400 gives
    // 400 x 200.
    return image.scaled(maxSide, maxSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

std::string encode(const QImage &image, const char *format, int quality) {
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format, quality);
    return data.toStdString();
}

} // namespace

std::optional<ImageTools::Decoded> ImageTools::inspect(std::string_view bytes) {
    QByteArray data = wrap(bytes);
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    // Told from the content, not from a file name. Unrecognised bytes give an empty format, which
    // matches no entry below.
    const QByteArray format = QImageReader::imageFormat(&buffer).toLower();
    static const std::pair<const char *, const char *> known[] = {
        {"png", "image/png"}, {"jpeg", "image/jpeg"}, {"jpg", "image/jpeg"}, {"gif", "image/gif"}};
    for (const auto &[name, contentType] : known) {
        if (format == name) {
            // A matching header does not prove that the rest is intact, so the picture is decoded
            // in full, which also gives its width and height.
            const auto image = decode(bytes);
            if (!image) {
                return std::nullopt;
            }
            const std::string extension = format == "jpeg" ? "jpg" : format.toStdString();
            return Decoded{extension, contentType, image->width(), image->height()};
        }
    }
    return std::nullopt;
}

std::optional<std::string> ImageTools::scaledJpeg(std::string_view bytes, int maxSide) {
    const auto image = decode(bytes);
    if (!image) {
        return std::nullopt;
    }
    return encodeJpeg(fitInto(*image, maxSide));
}

std::optional<std::string> ImageTools::scaledPng(std::string_view bytes, int maxSide) {
    const auto image = decode(bytes);
    if (!image) {
        return std::nullopt;
    }
    return encodePng(fitInto(*image, maxSide));
}

std::string ImageTools::encodePng(const QImage &image) {
    // -1 asks Qt for its default quality.
    return encode(image, "PNG", -1);
}

std::string ImageTools::encodeJpeg(const QImage &image) {
    // JPEG has no alpha: flatten onto white so transparent areas do not turn black.
    QImage flat(image.size(), QImage::Format_RGB32);
    // A new QImage of a given size starts with undefined pixels, so it has to be filled before
    // anything is drawn over it.
    flat.fill(Qt::white);
    QPainter painter(&flat);
    painter.drawImage(0, 0, image);
    // Painting has to be finished before the image is encoded.
    painter.end();
    return encode(flat, "JPEG", 85);
}
