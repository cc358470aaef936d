#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <QImage>

// Decoding, scaling and encoding of pictures with QImage (no display, no fonts needed).
class ImageTools {
public:
    struct Header {
        std::string extension; // "png", "jpg", "gif"
        std::string contentType;
        int width = 0;
        int height = 0;
        int64_t pixels() const { return static_cast<int64_t>(width) * height; }
    };

    // What the bytes claim to be, read from their header alone (nothing is decoded): a PNG, JPEG or
    // GIF picture with its size. Nothing for anything else, or a picture whose size is not given.
    static std::optional<Header> readHeader(std::string_view bytes);
    // The whole picture, decoded once; nothing when it cannot be read or is larger than the
    // service's pixel budget.
    static std::optional<QImage> decode(std::string_view bytes);
    // The picture scaled to fit `maxSide` (never enlarged).
    static QImage fitInto(const QImage &image, int maxSide);
    static std::string encodePng(const QImage &image);
    static std::string encodeJpeg(const QImage &image);
};
