/*
 * Builds PNG files in memory as test input: incompressible noise, a huge canvas in a small file
 * and a flat colour. The noisy and the flat picture go through QImage's own writer. The huge black
 * one is put together by hand from zlib output and PNG chunks, so its decoded canvas never has to
 * exist in memory here.
 */
#include "TestImages.h"

#include <QBuffer>
#include <QImage>
#include <QRandomGenerator>

#include <QtEndian>
#include <cmath>
#include <zlib.h>

namespace {

// One PNG chunk: length, type, data and the checksum over type and data.
void appendChunk(QByteArray &png, const char *type, const QByteArray &data) {
    char length[4];
    // PNG numbers are big-endian, and the length counts the data alone, not the type or the
    // checksum.
    qToBigEndian<quint32>(quint32(data.size()), length);
    png.append(length, 4);
    const QByteArray typed = QByteArray(type, 4) + data;
    png.append(typed);
    char checksum[4];
    qToBigEndian<quint32>(
        quint32(crc32(0, reinterpret_cast<const Bytef *>(typed.constData()), uInt(typed.size()))), checksum);
    png.append(checksum, 4);
}

} // namespace

QByteArray noisyPng(int bytes) {
    // Three bytes a pixel: 30,000 bytes give sqrt(10,000) = 100 pixels a side.
    const int side = static_cast<int>(std::sqrt(bytes / 3.0));
    QImage image(side, side, QImage::Format_RGB32);
    // The fixed seed makes every run draw the same noise.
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

QByteArray hugeBlackPng(int width, int height) {
    QByteArray header(13, '\0');
    qToBigEndian<quint32>(quint32(width), header.data());
    qToBigEndian<quint32>(quint32(height), header.data() + 4);
    header[8] = 8; // bits per sample
    header[9] = 2; // RGB

    // Every row is its filter byte (none) and black pixels: compressed a row at a time.
    const QByteArray row(1 + 3 * qsizetype(width), '\0');
    QByteArray packed;
    z_stream stream{};
    deflateInit(&stream, Z_BEST_SPEED);
    QByteArray out(64 * 1024, '\0');
    for (int y = 0; y < height; ++y) {
        stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(row.constData()));
        stream.avail_in = uInt(row.size());
        // Only the last row may finish the stream; finishing earlier would cut the picture off
        // there.
        const int flush = y + 1 == height ? Z_FINISH : Z_NO_FLUSH;
        do {
            stream.next_out = reinterpret_cast<Bytef *>(out.data());
            stream.avail_out = uInt(out.size());
            deflate(&stream, flush);
            // Keeps just the filled part. A buffer filled to the brim may mean that more output is
            // waiting, so deflate runs again until it leaves room.
            packed.append(out.constData(), out.size() - stream.avail_out);
        } while (stream.avail_out == 0);
    }
    deflateEnd(&stream);

    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    appendChunk(png, "IHDR", header);
    appendChunk(png, "IDAT", packed);
    appendChunk(png, "IEND", {});
    return png;
}

QByteArray plainPng(int side, unsigned color) {
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(color | 0xff000000u);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}
