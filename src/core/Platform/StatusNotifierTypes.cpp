/*
 * Converts images to the protocol's pixel layout and streams its structures to and from D-Bus.
 * Each pair of operators must keep the same field order, which also fixes the signature on the
 * bus. Registration lets Qt D-Bus find these operators at run time.
 */
#include "Platform/StatusNotifierTypes.h"

#include <QDBusMetaType>
#include <QImage>
#include <QtEndian>

StatusNotifierImage StatusNotifierImage::fromImage(const QImage &image) {
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    StatusNotifierImage converted{argb.width(), argb.height(), {}};
    // Four bytes per pixel: 22 by 22 needs 1936. Widening the first factor keeps the product from
    // overflowing int; a null image gives an empty array.
    converted.pixels.resize(qsizetype(argb.width()) * argb.height() * 4);
    auto *out = reinterpret_cast<quint32 *>(converted.pixels.data());
    for (int y = 0; y < argb.height(); ++y) {
        const auto *line = reinterpret_cast<const quint32 *>(argb.constScanLine(y));
        // A pixel 0x80FF0000 becomes the bytes 80 FF 00 00 on any host.
        for (int x = 0; x < argb.width(); ++x)
            *out++ = qToBigEndian(line[x]);
    }
    return converted;
}

QDBusArgument &operator<<(QDBusArgument &argument, const StatusNotifierImage &image) {
    argument.beginStructure();
    argument << image.width << image.height << image.pixels;
    argument.endStructure();
    return argument;
}

const QDBusArgument &operator>>(const QDBusArgument &argument, StatusNotifierImage &image) {
    argument.beginStructure();
    argument >> image.width >> image.height >> image.pixels;
    argument.endStructure();
    return argument;
}

QDBusArgument &operator<<(QDBusArgument &argument, const StatusNotifierToolTip &toolTip) {
    argument.beginStructure();
    argument << toolTip.iconName << toolTip.images << toolTip.title << toolTip.text;
    argument.endStructure();
    return argument;
}

const QDBusArgument &operator>>(const QDBusArgument &argument, StatusNotifierToolTip &toolTip) {
    argument.beginStructure();
    argument >> toolTip.iconName >> toolTip.images >> toolTip.title >> toolTip.text;
    argument.endStructure();
    return argument;
}

// The list needs its own registration besides its element type.
void registerStatusNotifierTypes() {
    qDBusRegisterMetaType<StatusNotifierImage>();
    qDBusRegisterMetaType<StatusNotifierImages>();
    qDBusRegisterMetaType<StatusNotifierToolTip>();
}
