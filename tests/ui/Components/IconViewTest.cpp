/*
 * Paints the icons at twice their size on a clear 48 by 48 image and counts the pixels that come
 * out mostly opaque, to catch an icon that draws next to nothing or floods its box.
 */
#include "IconPaths.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace {
int paintedPixels(const QString &name) {
    QImage image(48, 48, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.scale(2, 2);
    EXPECT_TRUE(paintIcon(painter, name, Qt::black)) << name.toStdString();
    painter.end();
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += qAlpha(image.pixel(x, y)) > 128 ? 1 : 0;
    return count;
}
} // namespace

TEST(IconView, everyIconDrawsInsideItsBoxWithoutFillingIt) {
    for (const QString &name : iconNames()) {
        const int pixels = paintedPixels(name);
        // Of the 2304 pixels, 48 * 48 / 20 gives 115 and 48 * 48 * 9 / 10 gives 2073, so a count
        // from 116 to 2072 passes.
        EXPECT_GT(pixels, 48 * 48 / 20) << name.toStdString();
        EXPECT_LT(pixels, 48 * 48 * 9 / 10) << name.toStdString();
    }
}

TEST(IconView, unknownNameDrawsNothing) {
    QImage image(24, 24, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    EXPECT_FALSE(paintIcon(painter, QStringLiteral("nope"), Qt::black));
}
