// A pressed button or row shows its feedback where it is. Drawn without a GPU, the toolkit's own
// ripple put a wave that starts after the control was first drawn at the window's top left, where
// it stayed as a grey half-circle under the app bar; nothing of a press may land outside the control.
#include "QmlTestEngine.h"
#include "QuickWindowHelpers.h"

#include <QQuickStyle>
#include <QQuickWindow>
#include <QTest>
#include <algorithm>
#include <gtest/gtest.h>

namespace {
// The pixels of `after` that differ from `before` outside `allowed`.
int changedOutside(const QImage &before, const QImage &after, const QRect &allowed) {
    int changed = 0;
    for (int y = 0; y < before.height(); ++y) {
        for (int x = 0; x < before.width(); ++x) {
            if (!allowed.contains(x, y) && before.pixel(x, y) != after.pixel(x, y))
                ++changed;
        }
    }
    return changed;
}

const QColor windowColour(0x80, 0x80, 0x80);

// Whether anything is drawn in `area` over the window's own colour.
bool showsSomething(const QImage &picture, const QRect &area) {
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (picture.pixelColor(x, y) != windowColour)
                return true;
        }
    }
    return false;
}

// Whether the toolkit's ripple draws any part of `item`.
bool holdsToolkitRipple(const QQuickItem *item) {
    if (item->inherits("QQuickMaterialRipple"))
        return true;
    const QList<QQuickItem *> children = item->childItems();
    return std::any_of(children.begin(), children.end(), holdsToolkitRipple);
}

struct Control {
    const char *name;
    const char *qml;     // placed well away from the window's top left
    const char *pressed; // the object name of what is pressed
};

void PrintTo(const Control &control, std::ostream *out) {
    *out << control.name;
}

class PressFeedbackTest : public ::testing::TestWithParam<Control> {
protected:
    static void SetUpTestSuite() {
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
        QQuickStyle::setStyle(QStringLiteral("Material"));
    }
};
} // namespace

TEST_P(PressFeedbackTest, StaysInsideThePressedControl) {
    QmlTestEngine qml;
    const auto window =
        qml.create(QByteArray("import QtQuick\nimport QtQuick.Controls\nimport Tavuna\n"
                              "Window { width: 440; height: 760; visible: true; color: \"#808080\"\n") +
                   GetParam().qml + "\n}");
    auto *quickWindow = qobject_cast<QQuickWindow *>(window.get());
    ASSERT_TRUE(quickWindow && QTest::qWaitForWindowExposed(quickWindow));
    QQuickItem *control = findItem(window.get(), GetParam().pressed);
    ASSERT_TRUE(control);
    // A popup fades and grows in: the picture before is taken once the control shows and holds still.
    const auto areaNow = [control] {
        return control->mapRectToScene(control->boundingRect()).toAlignedRect();
    };
    QImage before;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        const QImage previous = std::exchange(before, quickWindow->grabWindow());
        return previous == before && showsSomething(before, areaNow());
    })) << "the control never shows";
    const QRect area = areaNow();

    // The pointer comes to rest on the control and is drawn there before the press, as with a mouse
    // (where a row is hovered first: the offscreen platform has no hover by itself).
    const QPoint centre = pointIn(control);
    QTest::mouseMove(quickWindow, centre);
    const QImage hovered = quickWindow->grabWindow();
    QTest::mousePress(quickWindow, Qt::LeftButton, Qt::NoModifier, centre);
    // Feedback may grow in over a moment: the window is looked at until the press shows.
    QImage pressed;
    const bool shown = QTest::qWaitFor([&] {
        pressed = quickWindow->grabWindow();
        return pressed != before;
    });
    // Where the toolkit's ripple is, its wave lands elsewhere whenever it starts late, which a
    // picture taken at one moment may miss: no part of the control may be drawn by it.
    EXPECT_FALSE(holdsToolkitRipple(control));
    QTest::mouseRelease(quickWindow, Qt::LeftButton, Qt::NoModifier, centre);
    ASSERT_TRUE(shown) << "the press shows no feedback at all";
    EXPECT_EQ(changedOutside(before, hovered, area), 0);
    EXPECT_EQ(changedOutside(before, pressed, area), 0);
    EXPECT_EQ(pressed.pixelColor(30, 30), windowColour) << "drawn at the top left";
}

INSTANTIATE_TEST_SUITE_P(
    Controls, PressFeedbackTest,
    ::testing::Values(
        Control{"Tab",
                "TabBarItemView { objectName: \"control\"; x: 110; y: 710; width: 110; height: 50;"
                " iconName: \"calendar\"; label: \"Events\" }",
                "control"},
        Control{"ListRow",
                "ListView { y: 300; width: 440; height: 300; model: 3\n"
                " delegate: ItemDelegate { id: row; objectName: index === 1 ? \"control\" : \"\"; width: "
                "440; height: 69;"
                " hoverEnabled: true;"
                " text: \"Lunch Crew\"\n background: RowRippleBackground { control: row } } }",
                "control"},
        Control{"BackButton", "PageHeaderView { y: 500; width: 440; title: \"Members\" }", "backButton"},
        Control{"GalleryBarButton",
                "Item { y: 600; width: 440; height: 56\n"
                " GalleryBarButton { objectName: \"control\"; x: 110; iconName: \"close\" } }",
                "control"},
        Control{"StripButton", "StripButton { objectName: \"control\"; x: 110; y: 600 }", "control"},
        Control{"DialogButton",
                "AlertDialogButton { objectName: \"control\"; x: 110; y: 600; text: \"Cancel\" }", "control"},
        Control{"SettingsSwitch",
                "SettingsItemView { y: 400; width: 440; title: \"Send on enter\"; settingType: \"toggle\" }",
                "settingSwitch"},
        Control{"SettingsSelect",
                "SettingsItemView { y: 400; width: 440; title: \"Theme\"; settingType: \"select\";"
                " possibleValues: [\"light\", \"dark\"]; selectedValue: \"light\" }",
                "settingSelect"}),
    [](const auto &info) { return std::string(info.param.name); });
