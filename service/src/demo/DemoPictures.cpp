/*
 * Draws the demo pictures with Qt and returns them as encoded PNG or JPEG bytes. An integer
 * variant is the only input: it selects colours by remainder and shifts shapes by small formulas,
 * so the same number draws the same picture. Each method paints back to front on its own image and
 * ends the painter before handing the image to the encoder. No state is kept between calls.
 */
#include "demo/DemoPictures.h"

#include "files/ImageTools.h"

#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QRadialGradient>

#include <array>

namespace {

const std::array<QColor, 10> kBackgrounds = {
    QColor("#2a7ab0"), QColor("#c0504d"), QColor("#4f9d69"), QColor("#8064a2"), QColor("#e08a2c"),
    QColor("#3b8c8c"), QColor("#b3436b"), QColor("#5a6b7d"), QColor("#7a9a2e"), QColor("#a0522d")};
const std::array<QColor, 6> kSkin = {QColor("#f1c7a5"), QColor("#d9a47c"), QColor("#b07a52"),
                                     QColor("#8d5a3b"), QColor("#f5d5bd"), QColor("#6b4329")};
const std::array<QColor, 5> kHair = {QColor("#2b1d14"), QColor("#6b4423"), QColor("#c99a4a"),
                                     QColor("#1c1c1c"), QColor("#8a3b1f")};

// The remainder keeps the index in range for any variant. The three palettes have 10, 6 and 5
// colours, so a portrait repeats in full only after 30 variants.
QColor pick(const auto &colors, int variant) {
    return colors[static_cast<size_t>(variant) % colors.size()];
}

} // namespace

std::string DemoPictures::portraitPng(int variant) {
    QImage image(256, 256, QImage::Format_ARGB32);
    image.fill(pick(kBackgrounds, variant));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    // Shoulders, then hair behind the face, then the face.
    p.setBrush(pick(kBackgrounds, variant + 3).lighter(130));
    p.drawEllipse(QRectF(38, 170, 180, 150));
    p.setBrush(pick(kHair, variant));
    const bool longHair = variant % 2 == 0;
    // Long hair ends at y 198, below the chin at 176; short hair ends at 160 and stays hidden
    // behind the jaw.
    p.drawEllipse(QRectF(68, 48, 120, longHair ? 150 : 112));
    p.setBrush(pick(kSkin, variant));
    p.drawEllipse(QRectF(80, 66, 96, 110));
    p.setBrush(pick(kHair, variant));
    // Qt counts angles in sixteenths of a degree, counter-clockwise from three o'clock. This fills
    // the upper half of the ellipse, a fringe down to y 89 that must be painted after the face and
    // stays above the eyes.
    p.drawChord(QRectF(76, 54, 104, 70), 0, 180 * 16);
    p.setBrush(QColor(40, 30, 30));
    p.drawEllipse(QRectF(106, 112, 9, 9));
    p.drawEllipse(QRectF(141, 112, 9, 9));
    p.setPen(QPen(QColor(120, 50, 50), 3, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    // From 200 degrees over 140 degrees runs along the bottom of the ellipse, which gives a smile.
    p.drawArc(QRectF(112, 128, 32, 22), 200 * 16, 140 * 16);
    p.end();
    return ImageTools::encodePng(image);
}

std::string DemoPictures::groupBadgePng(int variant) {
    QImage image(256, 256, QImage::Format_ARGB32);
    image.fill(pick(kBackgrounds, variant + 5));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    const std::array<QPointF, 3> centres = {QPointF(90, 110), QPointF(166, 110), QPointF(128, 160)};
    for (size_t i = 0; i < centres.size(); ++i) {
        // Opacity falls from 200 to 160 to 120. The circles are 92 wide and their centres closer
        // than that, so they overlap and show through each other.
        p.setBrush(QColor(255, 255, 255, 200 - static_cast<int>(i) * 40));
        p.drawEllipse(centres[i], 46, 46);
    }
    p.end();
    return ImageTools::encodePng(image);
}

std::string DemoPictures::landscapeJpeg(int variant) {
    // JPEG has no transparency, so the format has no alpha. The new image is not initialised; the
    // sky below covers all of it.
    QImage image(960, 640, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const bool evening = variant % 3 == 1;
    QLinearGradient sky(0, 0, 0, 420);
    sky.setColorAt(0, evening ? QColor("#2c3e70") : QColor("#5aa0e0"));
    sky.setColorAt(1, evening ? QColor("#f0a060") : QColor("#cfe8f7"));
    p.fillRect(image.rect(), sky);
    p.setPen(Qt::NoPen);
    // Product and remainder are taken from left to right before the sum, so variant 7 gives 679 %
    // 600 + 180 = 259. The circle below repeats the expression, because the gradient fades to
    // transparent exactly at its rim.
    QRadialGradient sun(QPointF(180 + variant * 97 % 600, 140), 70);
    sun.setColorAt(0, QColor(255, 250, 220));
    sun.setColorAt(1, QColor(255, 220, 120, 0));
    p.setBrush(sun);
    p.drawEllipse(QPointF(180 + variant * 97 % 600, 140), 70, 70);
    // Three ranges of hills, lighter towards the back.
    for (int layer = 0; layer < 3; ++layer) {
        QPolygonF hills;
        hills << QPointF(0, 640);
        const int base = 330 + layer * 70;
        for (int x = 0; x <= 960; x += 80) {
            // A repeatable wobble from 0 to 89. Variant 0 at the back gives 0, 37, 74, 21, so the
            // ridge runs through y 330, 293, 256, 309.
            const int wobble = ((x / 80 + variant * 7 + layer * 3) * 37) % 90;
            hills << QPointF(x, base - wobble);
        }
        hills << QPointF(960, 640);
        // The remainder keeps the hue below 360, the limit of fromHsv.
        QColor colour = QColor::fromHsv((100 + variant * 23 + layer * 15) % 360, 110, 170 - layer * 45);
        p.setBrush(colour);
        p.drawPolygon(hills);
    }
    // Even variants get a lake, painted last so that it lies over the front hills.
    if (variant % 2 == 0) {
        p.setBrush(QColor(70, 130, 180, 200));
        p.drawEllipse(QRectF(300, 560, 420, 80));
    }
    p.end();
    return ImageTools::encodeJpeg(image);
}
