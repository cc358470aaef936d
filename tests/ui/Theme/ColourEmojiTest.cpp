// Emoji are drawn in colour in every text of the window, also those the system's text font has grey
// outlines of, while letters and digits stay plain text.
#include "QmlTestEngine.h"

#include "TextFonts.h"

#include <QQuickItem>
#include <QQuickItemGrabResult>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTest>
#include <gtest/gtest.h>

namespace {
// How many pixels of the picture are clearly coloured (not black, white or grey).
int colouredPixels(const QImage &image) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            if (pixel.hsvSaturation() > 80 && pixel.value() > 60)
                ++count;
        }
    }
    return count;
}

struct Sample {
    const char *text;
    // The object drawing it: a plain text item or a control's label.
    const char *type;
    bool coloured;
};

void PrintTo(const Sample &sample, std::ostream *out) {
    *out << sample.type << " \"" << sample.text << '"';
}

class ColourEmojiTest : public ::testing::TestWithParam<Sample> {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(TextFonts::install()); }
};
} // namespace

TEST_P(ColourEmojiTest, EmojiAreColouredAndTextIsNot) {
    const Sample &sample = GetParam();
    QQuickStyle::setStyle(QStringLiteral("Material"));
    QmlTestEngine qml;
    const QByteArray source = "import QtQuick\nimport QtQuick.Controls\n"
                              "Window { width: 300; height: 80; visible: true; color: \"white\"\n" +
                              QByteArray(sample.type) +
                              " { objectName: \"sample\"; x: 4; y: 4; font.pixelSize: 40; color: \"black\";"
                              " textFormat: Text.PlainText; text: \"" +
                              QByteArray(sample.text) + "\" }\n}";
    const auto window = qml.create(source);
    auto *quickWindow = qobject_cast<QQuickWindow *>(window.get());
    ASSERT_TRUE(quickWindow && QTest::qWaitForWindowExposed(quickWindow));
    const QImage picture = quickWindow->grabWindow();
    ASSERT_FALSE(picture.isNull());
    if (sample.coloured)
        EXPECT_GT(colouredPixels(picture), 100);
    else
        EXPECT_EQ(colouredPixels(picture), 0);
}

INSTANTIATE_TEST_SUITE_P(Texts, ColourEmojiTest,
                         ::testing::Values(Sample{"😀", "Text", true}, Sample{"😂", "Text", true},
                                           Sample{"😍", "Text", true}, Sample{"❤️", "Text", true},
                                           Sample{"☕", "Text", true}, Sample{"😂", "Label", true},
                                           Sample{"👍 2", "Label", true},
                                           Sample{"ok 12:30 #3 *", "Text", false},
                                           Sample{"Grüße © ®", "Label", false}));
