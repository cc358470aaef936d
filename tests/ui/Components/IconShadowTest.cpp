// The shadow of an icon (the viewer's close button): the shape blurred below it, by the painter.
#include "IconView.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace {
QImage painted(qreal blur) {
    IconView icon;
    icon.setSize({40, 40});
    icon.setName(QStringLiteral("close"));
    icon.setColor(Qt::white);
    icon.setShadowColor(Qt::black);
    icon.setShadowBlur(blur);
    QImage image(40, 40, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    icon.paint(&painter);
    return image;
}
} // namespace

TEST(IconShadow, darkensTheEdgeOfTheShapeAndLeavesTheShapeAndTheCornersAlone) {
    const QImage plain = painted(0);
    const QImage shadowed = painted(2);
    // The cross runs from (10, 10) to (30, 30) with a stroke of about 3.7 pixels.
    const QPoint centre(20, 20);
    EXPECT_EQ(shadowed.pixel(centre), plain.pixel(centre)) << "the icon is drawn over its shadow";
    EXPECT_EQ(qAlpha(plain.pixel(centre)), 255);
    EXPECT_EQ(qGray(plain.pixel(centre)), 255);
    // Just beside a stroke: nothing without a shadow, a dark, partly covering one with it.
    const QPoint beside(20, 14);
    EXPECT_EQ(qAlpha(plain.pixel(beside)), 0);
    EXPECT_GT(qAlpha(shadowed.pixel(beside)), 20);
    EXPECT_LT(qGray(shadowed.pixel(beside)), 40);
    EXPECT_LT(qAlpha(shadowed.pixel(beside)), 255);
    // Far from the cross.
    EXPECT_EQ(qAlpha(shadowed.pixel(20, 2)), 0);
}
