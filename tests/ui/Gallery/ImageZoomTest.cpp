// The gallery's zoom: the first fit of a picture into the view, then the user's zooming and moving
// within the limits.
#include "ImageZoom.h"

#include <QSignalSpy>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

namespace {
constexpr double precision = 1e-9;

struct FitCase {
    const char *what;
    QSizeF picture;
    QSizeF view;
    double scale;
    QPointF offset;
    double horizontalMargin;
    double verticalMargin;
};

void PrintTo(const FitCase &fit, std::ostream *out) {
    *out << fit.what;
}

class ImageFit : public ::testing::TestWithParam<FitCase> {};

TEST_P(ImageFit, scalesCentresAndSetsTheMargins) {
    const FitCase &expected = GetParam();
    const ImageZoom::Fit fit = ImageZoom::fitFor(expected.picture, expected.view);
    EXPECT_NEAR(fit.scale, expected.scale, precision);
    EXPECT_NEAR(fit.offset.x(), expected.offset.x(), precision);
    EXPECT_NEAR(fit.offset.y(), expected.offset.y(), precision);
    EXPECT_NEAR(fit.horizontalMargin, expected.horizontalMargin, precision);
    EXPECT_NEAR(fit.verticalMargin, expected.verticalMargin, precision);
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, ImageFit,
    ::testing::Values(
        // 800 × 600 on screen, 100 free on each side: 5 × 0.5 × 200 + 0.05.
        FitCase{"wide", {4000, 3000}, {1000, 600}, 0.2, {100, 0}, 500.05, 0},
        // Enlarged beyond the user's maximum of 2.
        FitCase{"tiny", {10, 10}, {1000, 600}, 60, {200, 0}, 0.5 * 400 / 60 + 0.05, 0},
        // The fit would be 0.01: held at 0.05, wider than the view, bands above and below.
        FitCase{"huge", {100000, 1000}, {1000, 600}, 0.05, {-2000, 275}, 0, 20 * 0.5 * 550 + 0.05},
        FitCase{"same proportions", {2000, 1200}, {1000, 600}, 0.5, {0, 0}, 0, 0},
        FitCase{"tall", {300, 900}, {1000, 600}, 600.0 / 900, {400, 0}, 1.5 * 0.5 * 800 + 0.05, 0}),
    [](const auto &info) {
        std::string name = info.param.what;
        std::replace(name.begin(), name.end(), ' ', '_');
        return name;
    });

// The wide picture fitted into its view, as the gallery page does it.
class FittedZoom : public ::testing::Test {
protected:
    void SetUp() override {
        zoom.setViewSize({1000, 600});
        zoom.fit({4000, 3000});
        ASSERT_TRUE(zoom.fitted());
    }
    void expectTransform(double scale, QPointF offset) const {
        EXPECT_NEAR(zoom.scale(), scale, precision);
        EXPECT_NEAR(zoom.offset().x(), offset.x(), precision);
        EXPECT_NEAR(zoom.offset().y(), offset.y(), precision);
    }

    ImageZoom zoom;
};

TEST_F(FittedZoom, isFittedOnceWhateverHappensToTheViewLater) {
    expectTransform(0.2, {100, 0});
    EXPECT_NEAR(zoom.horizontalMargin(), 500.05, precision);
    EXPECT_EQ(zoom.verticalMargin(), 0);
    zoom.setViewSize({400, 400});
    zoom.fit({10, 10});
    expectTransform(0.2, {100, 0});
    EXPECT_NEAR(zoom.horizontalMargin(), 500.05, precision);
}

TEST_F(FittedZoom, zoomsAboutThePointUnderThePointerWithinTheLimits) {
    // The picture point under the centre stays there.
    zoom.zoomBy(2, {500, 300});
    expectTransform(0.4, {-300, -300});
    zoom.zoomBy(100, {500, 300});
    expectTransform(2, {500 - 2000 * 2, 300 - 1500 * 2});
    // Never smaller than the fit: the picture with its bands fills the view then (0.01 to spare).
    zoom.zoomBy(0.001, {0, 0});
    EXPECT_NEAR(zoom.scale(), 0.2, precision);
    EXPECT_NEAR(zoom.offset().x(), 100, 0.01 + precision);
    EXPECT_NEAR(zoom.offset().y(), 0, precision);
}

TEST_F(FittedZoom, movesOnlyAsFarAsThePictureAndItsMarginsReach) {
    zoom.zoomBy(2, {500, 300});
    zoom.panBy({10000, 10000});
    expectTransform(0.4, {0.4 * 500.05, 0});
    zoom.panBy({-20000, -20000});
    expectTransform(0.4, {1000 - 0.4 * 4500.05, 600 - 0.4 * 3000});
    zoom.panBy({10, 20});
    expectTransform(0.4, {1000 - 0.4 * 4500.05 + 10, 600 - 0.4 * 3000 + 20});
}

TEST(ImageZoom, holdsStillUntilFittedAndCentresWhatIsSmallerThanTheView) {
    ImageZoom zoom;
    QSignalSpy changes(&zoom, &ImageZoom::transformChanged);
    zoom.setViewSize({1000, 600});
    zoom.zoomBy(3, {10, 10});
    EXPECT_EQ(zoom.scale(), 1);
    EXPECT_TRUE(std::isinf(zoom.horizontalMargin()) && std::isinf(zoom.verticalMargin()));
    EXPECT_EQ(changes.size(), 0);

    // Fitted at 60, the tiny picture shrinks to the user's maximum at the first zoom, centred.
    zoom.fit({10, 10});
    EXPECT_EQ(zoom.scale(), 60);
    zoom.zoomBy(1.1, {0, 0});
    EXPECT_EQ(zoom.scale(), 2);
    EXPECT_EQ(zoom.offset(), QPointF(490, 290));
    zoom.panBy({300, 300});
    EXPECT_EQ(zoom.offset(), QPointF(490, 290));
    EXPECT_EQ(changes.size(), 2);
}
} // namespace
