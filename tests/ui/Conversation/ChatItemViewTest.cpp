/*
 * Builds a single ChatItemView from a snippet of QML, shows it in a real window and measures where
 * its parts end up. Each test passes the row's properties to show, then finds the bubble, a text
 * or a chip in the item tree and compares its size or place with the bubble's. The last test
 * presses on the text with the mouse instead and looks at the signal the row sends.
 */
#include "QmlTestEngine.h"
#include "QuickWindowHelpers.h"

#include <QGuiApplication>
#include <QSignalSpy>
#include <QStyleHints>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Searches depth first along the visual children, an item before its children, and stops at the
// first match. A predicate that keeps returning false therefore gets to see the whole tree, which
// the footer test uses to collect several items.
QQuickItem *findWhere(QQuickItem *item, const std::function<bool(QQuickItem *)> &wanted) {
    if (wanted(item)) {
        return item;
    }
    for (QQuickItem *child : item->childItems()) {
        if (QQuickItem *found = findWhere(child, wanted)) {
            return found;
        }
    }
    return nullptr;
}

// One message bubble in a window 420 pixels wide, as the list lays it out.
class ChatItemViewTest : public ::testing::Test {
protected:
    // The properties are pasted into the QML as they stand, so they must be valid there, separated
    // by semicolons. A second call replaces the window and destroys the earlier one, so a row from
    // a previous call must not be used any more.
    QQuickItem *show(const QByteArray &properties) {
        window = qml.create("import QtQuick\nimport Tavuna\n"
                            "Window { width: 420; height: 300; visible: true\n"
                            "  property alias row: row\n"
                            "  ChatItemView { id: row; width: 420; timeText: '3:56 AM'; " +
                            properties + " }\n}");
        // QML that does not compile or load ends here; the caller's ASSERT_TRUE on the row then
        // stops the test.
        if (!window) {
            return nullptr;
        }
        EXPECT_TRUE(QTest::qWaitForWindowExposed(qobject_cast<QWindow *>(window.get())));
        return window->property("row").value<QQuickItem *>();
    }
    // The item's rectangle in the bubble's coordinates, however deeply the item is nested, so that
    // its edges can be compared with 0 and the bubble's width.
    static QRectF inBubble(QQuickItem *bubble, QQuickItem *item) {
        return item->mapRectToItem(bubble, QRectF(0, 0, item->width(), item->height()));
    }

    // Declared before the window so that it is destroyed after it: the window's objects still need
    // their engine while they go.
    QmlTestEngine qml;
    std::unique_ptr<QObject> window;
};

// Whatever the bubble holds, its first line is as wide as it needs: a file name is not cut to "…"
// because the bubble took the width of its time.
TEST_F(ChatItemViewTest, aMessageWithOnlyFilesIsAsWideAsItsLongestFileName) {
    struct Case {
        const char *name;
        QByteArray properties;
    };
    const Case cases[] = {
        {"own", "own: true; files: [{name: '📎 quarterly-report-2025.pdf'}, {name: '📎 a.txt'}]"},
        {"others'", "own: false; files: [{name: '📎 quarterly-report-2025.pdf'}]"},
        {"others' in a group", "own: false; isGroup: true; files: [{name: '📎 quarterly-report-2025.pdf'}]"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QQuickItem *row = show(c.properties);
        ASSERT_TRUE(row);
        QQuickItem *bubble = findItem(row, QStringLiteral("messageBubble"));
        ASSERT_TRUE(bubble);
        // Matches on part of the text, because the clip stands before the file name in the same
        // line.
        QQuickItem *line = findWhere(row, [](QQuickItem *item) {
            return item->property("text").toString().contains(QStringLiteral("quarterly-report-2025.pdf"));
        });
        ASSERT_TRUE(line);
        EXPECT_FALSE(line->property("truncated").toBool()) << "the name is cut";
        // implicitWidth is what the text would take if nothing limited it; a smaller width would
        // mean cutting or wrapping.
        EXPECT_GE(line->width(), line->implicitWidth());
        EXPECT_LE(inBubble(bubble, line).right(), bubble->width());
    }
}

// A very long name still stops at the bubble's largest width and is cut there.
TEST_F(ChatItemViewTest, aFileNameLongerThanTheBubbleIsCutAtItsLargestWidth) {
    // Two hundred letters without a space leave no place to break between words, and are far wider
    // than the 420 pixel window.
    QQuickItem *row = show("own: true; files: [{name: '📎 " + QByteArray(200, 'x') + ".pdf'}]");
    ASSERT_TRUE(row);
    QQuickItem *bubble = findItem(row, QStringLiteral("messageBubble"));
    EXPECT_DOUBLE_EQ(bubble->width(), row->property("maxBubbleWidth").toReal());
}

// "ok" with a reaction: the time and the chips keep the text's inset on the left and on the right.
TEST_F(ChatItemViewTest, theFooterKeepsItsInsetOnBothSidesOfAShortBubble) {
    const QByteArray shortTexts[] = {"hasText: true; richText: 'ok'",
                                     "hasText: true; richText: 'ok'; reactions: ['👍', '😂 2']",
                                     "hasText: true; richText: 'k'; own: true; reactions: ['❤️ 12']"};
    for (const QByteArray &properties : shortTexts) {
        SCOPED_TRACE(properties.toStdString());
        QQuickItem *row = show(properties);
        ASSERT_TRUE(row);
        QQuickItem *bubble = findItem(row, QStringLiteral("messageBubble"));
        ASSERT_TRUE(bubble);
        const qreal inset = row->property("inset").toReal();
        QList<QQuickItem *> footer;
        // Used for its visits, not its result: the predicate notes the time and the chips and
        // returns false so that the search goes on. Class names are compared by their start
        // because QML adds a suffix of its own to them.
        findWhere(row, [&](QQuickItem *item) {
            if (item->property("text").toString() == QStringLiteral("3:56 AM") ||
                QByteArray(item->metaObject()->className()).startsWith("ReactionChipView")) {
                footer.append(item);
            }
            return false;
        });
        // One time text plus one chip per reaction, so 1, 3 and 2 items for the three rows.
        // Without this check a chip that was not found would pass unmeasured.
        ASSERT_EQ(footer.size(), 1 + row->property("reactions").toList().size());
        for (QQuickItem *item : footer) {
            const QRectF placed = inBubble(bubble, item);
            // Half a pixel of play on both sides allows for fractional positions.
            EXPECT_GE(placed.left(), inset - 0.5);
            EXPECT_LE(placed.right(), bubble->width() - inset + 0.5);
        }
    }
}

// A long press opens the message menu wherever it lands, the text included.
TEST_F(ChatItemViewTest, aLongPressOnTheTextOpensTheMenu) {
    QQuickItem *row = show("hasText: true; richText: 'a message long enough to press on'");
    ASSERT_TRUE(row);
    QQuickItem *text = findWhere(row, [](QQuickItem *item) {
        return QByteArray(item->metaObject()->className()).startsWith("TextWithLinksView");
    });
    ASSERT_TRUE(text);
    QSignalSpy menu(row, SIGNAL(menuRequested(QPointF)));
    const QPoint where = pointIn(text);
    QTest::mousePress(row->window(), Qt::LeftButton, Qt::NoModifier, where);
    // The wait must outlast the system's press-and-hold interval, with 300 ms to spare, or the
    // release would make it an ordinary click.
    QTest::qWait(QGuiApplication::styleHints()->mousePressAndHoldInterval() + 300);
    QTest::mouseRelease(row->window(), Qt::LeftButton, Qt::NoModifier, where);
    ASSERT_EQ(menu.count(), 1);
    // The row starts at the window's top left, so its coordinates and the window's are the same
    // and the point can be compared directly.
    EXPECT_NEAR(menu.first().first().toPointF().x(), where.x(), 1.0);
    EXPECT_NEAR(menu.first().first().toPointF().y(), where.y(), 1.0);
}

} // namespace
