/*
 * Paints a named icon centred in a Quick item, scaled to the shorter side, with an optional
 * blurred shadow behind it. A setter that changes a value emits its signal and schedules a
 * repaint. Icon and shadow go through the same paintShape, the shadow into an off-screen image
 * that is blurred and drawn first.
 */
#include "IconView.h"

#include "IconPaths.h"
#include "Logging/LogCategories.h"

#include <QPainter>
#include <QtMath>
#include <vector>

namespace {
// A normalised Gaussian kernel for the blur radius (in device pixels), as wide as it is felt.
std::vector<float> gaussianKernel(qreal radius) {
    const qreal sigma = radius * 0.57735 + 0.5;
    // The weights are cut off three sigmas from the centre. A radius of 4 gives a sigma of about
    // 2.81, a reach of 9 and 19 weights.
    const int reach = qCeil(3 * sigma);
    std::vector<float> kernel(2 * reach + 1);
    float sum = 0;
    for (int i = -reach; i <= reach; ++i) {
        kernel[i + reach] = float(qExp(-(i * i) / (2 * sigma * sigma)));
        sum += kernel[i + reach];
    }
    // Scaled to a sum of 1, so that evenly coloured areas keep their colour and opacity.
    for (float &weight : kernel)
        weight /= sum;
    return kernel;
}

// Blurs a premultiplied image in place, along one axis at a time.
void blur(QImage &image, qreal radius) {
    const std::vector<float> kernel = gaussianKernel(radius);
    const int reach = int(kernel.size() / 2);
    const int width = image.width();
    const int height = image.height();
    for (const bool horizontal : {true, false}) {
        // Each pass reads from a copy, as the loop overwrites pixels its neighbours still need.
        // The second copy holds the result of the horizontal pass.
        const QImage source = image.copy();
        for (int y = 0; y < height; ++y) {
            auto *target = reinterpret_cast<QRgb *>(image.scanLine(y));
            for (int x = 0; x < width; ++x) {
                float channels[4] = {0, 0, 0, 0};
                for (int k = -reach; k <= reach; ++k) {
                    const int sx = horizontal ? x + k : x;
                    const int sy = horizontal ? y : y + k;
                    // Pixels outside the image count as transparent: their weight is dropped
                    // without rescaling the rest, so the blur fades towards the border.
                    if (sx < 0 || sy < 0 || sx >= width || sy >= height)
                        continue;
                    const QRgb pixel = reinterpret_cast<const QRgb *>(source.constScanLine(sy))[sx];
                    const float weight = kernel[k + reach];
                    channels[0] += weight * static_cast<float>(qRed(pixel));
                    channels[1] += weight * static_cast<float>(qGreen(pixel));
                    channels[2] += weight * static_cast<float>(qBlue(pixel));
                    channels[3] += weight * static_cast<float>(qAlpha(pixel));
                }
                target[x] =
                    qRgba(qRound(channels[0]), qRound(channels[1]), qRound(channels[2]), qRound(channels[3]));
            }
        }
    }
}
} // namespace

IconView::IconView(QQuickItem *parent)
    : QQuickPaintedItem(parent) {
    setAntialiasing(true);
}

void IconView::setName(const QString &name) {
    if (name == _name)
        return;
    _name = name;
    emit nameChanged();
    update();
}

void IconView::setColor(const QColor &color) {
    if (color == _color)
        return;
    _color = color;
    emit colorChanged();
    update();
}

void IconView::setShadowColor(const QColor &color) {
    if (color == _shadowColor)
        return;
    _shadowColor = color;
    emit shadowChanged();
    update();
}

void IconView::setShadowBlur(qreal radius) {
    if (radius == _shadowBlur)
        return;
    _shadowBlur = radius;
    emit shadowChanged();
    update();
}

void IconView::paint(QPainter *painter) {
    if (_name.isEmpty() || qMin(width(), height()) <= 0)
        return;
    if (_shadowBlur > 0 && _shadowColor.alpha() > 0)
        paintShadow(*painter);
    if (!paintShape(*painter, _color))
        qCWarning(lcUi).noquote() << "unknown icon:" << _name;
}

bool IconView::paintShape(QPainter &painter, const QColor &color) const {
    const qreal side = qMin(width(), height());
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // In an item of 48 × 24 the side is 24 and the icon starts at x 12.
    painter.translate((width() - side) / 2, (height() - side) / 2);
    painter.scale(side / 24.0, side / 24.0);
    const bool known = paintIcon(painter, _name, color);
    // Undoes the scaling and also whatever pen, brush or composition mode the icon left behind.
    painter.restore();
    return known;
}

void IconView::paintShadow(QPainter &painter) const {
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    // The image has the item's size in device pixels, so the shadow ends at the item's edges. At a
    // ratio of 2, an item 24 wide gets 48 pixels, and the blur radius is doubled to match.
    QImage shadow(qCeil(width() * ratio), qCeil(height() * ratio), QImage::Format_ARGB32_Premultiplied);
    shadow.setDevicePixelRatio(ratio);
    shadow.fill(Qt::transparent);
    {
        // The inner scope ends this painter before the blur works on the image's pixels.
        QPainter shape(&shadow);
        paintShape(shape, _shadowColor);
    }
    blur(shadow, _shadowBlur * ratio);
    painter.drawImage(QPointF(0, 0), shadow);
}
