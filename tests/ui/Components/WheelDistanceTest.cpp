/*
 * Feeds hand-made wheel events to WheelScrolling::contentDistance and compares the distance the
 * content should move, without a window or a view.
 */
#include "WheelScrolling.h"

#include <QWheelEvent>
#include <gtest/gtest.h>

namespace {

// Position, buttons and scroll phase stay fixed, so the cases differ only in angle, pixel delta
// and modifiers.
QWheelEvent wheel(QPoint angle, QPoint pixels = {}, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    return QWheelEvent(QPointF(10, 10), QPointF(10, 10), pixels, angle, Qt::NoButton, modifiers,
                       Qt::NoScrollPhase, false);
}

// With 60 pixels a notch, as three lines at scale 1.0 make.
TEST(WheelDistanceTest, notchesMoveByTheirShareOfANotchAndPixelDeltasByTheirPixels) {
    struct Case {
        const char *what;
        QPoint angle;
        QPoint pixels;
        Qt::KeyboardModifiers modifiers;
        QPointF expected;
    };
    // The distance has the opposite sign to the turn: an angle of 30 is a quarter of a 120 notch,
    // so 30 / 120 * 60 = 15 gives -15. A pixel delta replaces the angle: 96 alone would make -48,
    // but the 37 pixels beside it give -37.
    const Case cases[] = {
        {"one notch away from the user shows what is above", {0, 120}, {}, Qt::NoModifier, {0, -60}},
        {"one notch towards the user", {0, -120}, {}, Qt::NoModifier, {0, 60}},
        {"two notches in one event", {0, 240}, {}, Qt::NoModifier, {0, -120}},
        {"a high-resolution wheel's part of a notch", {0, 30}, {}, Qt::NoModifier, {0, -15}},
        {"a tilt sideways", {-120, 0}, {}, Qt::NoModifier, {60, 0}},
        {"Shift turns the wheel sideways", {0, 120}, {}, Qt::ShiftModifier, {-60, 0}},
        {"a touchpad's pixels, not its angle", {0, 96}, {0, 37}, Qt::NoModifier, {0, -37}},
        {"a touchpad moving both ways", {15, -40}, {5, -13}, Qt::NoModifier, {-5, 13}},
    };
    for (const Case &c : cases) {
        const QWheelEvent event = wheel(c.angle, c.pixels, c.modifiers);
        EXPECT_EQ(WheelScrolling::contentDistance(event, 60), c.expected) << c.what;
    }
}

} // namespace
