#pragma once

#include <optional>
#include <string>
#include <string_view>

class QImage;

// Decoding, scaling and encoding of pictures with QImage (no display, no fonts needed).
class ImageTools {
public:
    struct Decoded {
        std::string extension; // "png", "jpg", "gif", …
        std::string contentType;
        int width = 0;
        int height = 0;
    };

    // What the bytes are when they hold a picture Qt can read; nothing otherwise.
    static std::optional<Decoded> inspect(std::string_view bytes);
    // The picture scaled to fit `maxSide` (never enlarged), as JPEG or PNG bytes.
    static std::optional<std::string> scaledJpeg(std::string_view bytes, int maxSide);
    static std::optional<std::string> scaledPng(std::string_view bytes, int maxSide);
    static std::string encodePng(const QImage &image);
    static std::string encodeJpeg(const QImage &image);
};
