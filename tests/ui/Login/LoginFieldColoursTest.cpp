// The sign-in form's fields keep one grey underline whatever their state and show a near-white
// cursor; a search field's cursor is of its text's colour, not the accent.
#include "QmlTestEngine.h"
#include "QuickWindowHelpers.h"

#include <QQuickStyle>
#include <QQuickWindow>
#include <gtest/gtest.h>

namespace {
// The search field is placed over the form in the same window, so both kinds of field are drawn
// with the same style and engine. Its object name is what field() looks for.
const QByteArray formSource = "import QtQuick\nimport QtQuick.Controls\nimport Tavuna\n"
                              "ApplicationWindow { width: 420; height: 800; visible: true\n"
                              "  LoginViewController { anchors.fill: parent }\n"
                              "  SearchFieldView { objectName: \"search\"; y: 700; width: 300 }\n}";

class LoginFieldColoursTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The style has to be chosen before any Qt Quick Controls are loaded; a later call has no
        // effect.
        QQuickStyle::setStyle(QStringLiteral("Material"));
        window = qml.create(formSource);
        quickWindow = qobject_cast<QQuickWindow *>(window.get());
        ASSERT_TRUE(quickWindow && QTest::qWaitForWindowExposed(quickWindow));
    }
    // Reads the property by name, so it works alike for a field, its background and its cursor.
    QColor colourOf(QQuickItem *item) const { return item->property("color").value<QColor>(); }
    QQuickItem *field(const char *name) const {
        QQuickItem *found = findItem(window.get(), QLatin1String(name));
        EXPECT_TRUE(found) << name;
        return found;
    }
    // The cursor the field's delegate made, once the field has the focus.
    static QQuickItem *cursorOf(QQuickItem *field) { return findItem(field, QStringLiteral("textCursor")); }

    // Declared before the window, because members are destroyed in reverse order and the window
    // has to go before its engine.
    QmlTestEngine qml;
    std::unique_ptr<QObject> window;
    // Does not own anything: it is the object held by `window`, seen as a QQuickWindow.
    QQuickWindow *quickWindow = nullptr;
};
} // namespace

TEST_F(LoginFieldColoursTest, LoginFieldsKeepTheirBorderInEveryStateAndANearWhiteCursor) {
    const QColor border(0xCC, 0xCC, 0xCC), cursor(0xF4, 0xF4, 0xF4);
    for (const char *name : {"userField", "passwordField"}) {
        SCOPED_TRACE(name);
        QQuickItem *input = field(name);
        ASSERT_TRUE(input);
        auto *background = input->property("background").value<QQuickItem *>();
        ASSERT_TRUE(background);
        // The test platform offers no hover effects by itself.
        input->setProperty("hoverEnabled", true);
        // Takes the focus away from whichever field has it, such as the one left focused by the
        // previous round.
        input->window()->contentItem()->forceActiveFocus();
        EXPECT_EQ(colourOf(background), border) << "unfocused";
        QTest::mouseMove(quickWindow, pointIn(input));
        // The hover state arrives through event handling, so it is awaited; the colour check would
        // otherwise test the unhovered field again.
        EXPECT_TRUE(QTest::qWaitFor([&] { return input->property("hovered").toBool(); }));
        EXPECT_EQ(colourOf(background), border) << "hovered";
        input->forceActiveFocus();
        ASSERT_TRUE(input->hasActiveFocus());
        EXPECT_EQ(colourOf(background), border) << "focused";
        QQuickItem *shown = cursorOf(input);
        ASSERT_TRUE(shown);
        EXPECT_EQ(colourOf(shown), cursor);
        EXPECT_TRUE(shown->isVisible());
        // Moves the pointer off the field so that the next one starts without hover.
        QTest::mouseMove(quickWindow, QPoint(1, 1));
    }
}

TEST_F(LoginFieldColoursTest, SearchFieldCursorTakesTheTextColour) {
    QQuickItem *search = field("search");
    ASSERT_TRUE(search);
    search->forceActiveFocus();
    QQuickItem *shown = cursorOf(search);
    ASSERT_TRUE(shown);
    EXPECT_EQ(colourOf(shown), colourOf(search));
    // The selection colour follows the accent in the Material style, so this rules out a cursor in
    // the accent colour.
    EXPECT_NE(colourOf(shown), search->property("selectionColor").value<QColor>());
}
