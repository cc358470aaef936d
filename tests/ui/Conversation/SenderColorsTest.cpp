#include "SenderColors.h"
#include "Themes/TavunaClassic.h"
#include "Themes/TavunaDark.h"

#include <QSet>
#include <cmath>
#include <gtest/gtest.h>

namespace {

// WCAG's contrast ratio of two opaque colours.
double luminance(const QColor &color) {
    const auto channel = [](double value) {
        return value <= 0.03928 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(color.redF()) + 0.7152 * channel(color.greenF()) +
           0.0722 * channel(color.blueF());
}

double contrast(const QColor &a, const QColor &b) {
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// A name stands on the page, just above its bubble: it must be readable there as normal text.
TEST(SenderColorsTest, everyNameColourIsReadableOnThePageOfItsTheme) {
    const TavunaClassic light;
    const TavunaDark dark;
    for (int i = 0; i < SenderColors::paletteSize; ++i) {
        EXPECT_GE(contrast(SenderColors::at(i, false), light.pageBackgroundColor()), 4.5) << "light " << i;
        EXPECT_GE(contrast(SenderColors::at(i, true), dark.pageBackgroundColor()), 4.5) << "dark " << i;
    }
}

// The colour follows the person: the same for one id in every chat and run, different for the
// people next to each other in a small group.
TEST(SenderColorsTest, theColourIsTheSameForOnePersonAndDiffersBetweenNeighbours) {
    EXPECT_EQ(SenderColors::of(12, false), SenderColors::of(12, false));
    EXPECT_EQ(SenderColors::of(12, false).rgba(), 0xFFBF360Cu) << "changed between versions";
    QSet<QRgb> seen;
    for (qint64 id = 40; id < 40 + SenderColors::paletteSize; ++id) {
        seen.insert(SenderColors::of(id, true).rgba());
    }
    EXPECT_EQ(seen.size(), SenderColors::paletteSize);
}

} // namespace
