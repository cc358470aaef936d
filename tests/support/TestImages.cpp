/*
 * Fills a square image with random pixels from a fixed seed and encodes it as PNG into memory.
 */
#include "TestImages.h"

#include <QBuffer>
#include <QImage>
#include <QRandomGenerator>

#include <cmath>

QByteArray noisyPng(int bytes) {
    // Three bytes per pixel: 30000 bytes give a side of 100.
    const int side = static_cast<int>(std::sqrt(bytes / 3.0));
    QImage image(side, side, QImage::Format_RGB32);
    QRandomGenerator random(42);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            image.setPixel(x, y, random.generate() | 0xff000000u);
        }
    }
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}
