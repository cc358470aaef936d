/*
 * Paints the application icon scaled to a square and, for a positive count, a red rounded badge
 * with white text over its top right corner. The measures of the badge follow from the icon size,
 * so sizes can repeat the same drawing for each panel size.
 */
#include "TrayIconImage.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

namespace {
constexpr int panelSizes[] = {22, 32, 48, 64};
const QColor badgeColour(0xd3, 0x2f, 0x2f);
} // namespace

QString TrayIconImage::badgeText(int unreadCount) {
    if (unreadCount <= 0)
        return {};
    return unreadCount > 99 ? QStringLiteral("99+") : QString::number(unreadCount);
}

QImage TrayIconImage::draw(const QImage &icon, int size, int unreadCount) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform |
                           QPainter::TextAntialiasing);
    painter.drawImage(QRect(0, 0, size, size), icon);

    const QString text = badgeText(unreadCount);
    if (!text.isEmpty()) {
        // Large enough to read at a panel's small sizes, and never wider than the icon.
        const qreal height = size * 0.56;
        QFont font;
        font.setBold(true);
        // At size 22 the badge is 12.32 high, and 72 % of that, 8.87, rounds to a font of 9
        // pixels.
        font.setPixelSize(qMax(1, qRound(height * 0.72)));
        const qreal padding = height * 0.22;
        // The height is the least width, so a narrow text such as a single digit sits in a circle.
        qreal width = qMax(height, QFontMetricsF(font).horizontalAdvance(text) + 2 * padding);
        if (width > size) {
            // Here the width came from the text, so the font shrinks by the ratio of the room
            // between the paddings to the text's width.
            font.setPixelSize(qMax(1, int(font.pixelSize() * (size - 2 * padding) / (width - 2 * padding))));
            width = size;
        }
        const QRectF badge(size - width, 0, width, height);
        QPainterPath outline;
        outline.addRoundedRect(badge, height / 2, height / 2);
        painter.fillPath(outline, badgeColour);
        painter.setFont(font);
        painter.setPen(Qt::white);
        painter.drawText(badge, Qt::AlignCenter, text);
    }
    return image;
}

StatusNotifierImages TrayIconImage::sizes(const QImage &icon, int unreadCount) {
    StatusNotifierImages images;
    for (int size : panelSizes)
        images.append(StatusNotifierImage::fromImage(draw(icon, size, unreadCount)));
    return images;
}
