// The keys that move around the main window, pressed as a user presses them, wherever the focus is.
#include "TwoPanesFixture.h"

#include "EntityManagers/ChatManager.h"
#include "Settings/SettingsManager.h"

#include <QPointer>
#include <QTest>

namespace {

// Sends keys to the window as a whole and not to an item, so the focus and the shortcuts decide
// who gets them. The helpers read the resulting tab, chat and scaling back from the window and the
// settings.
class NavigationKeysTest : public TwoPanesTest {
protected:
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(window(), key, modifiers);
    }
    int currentTab() const { return find("tabs")->property("currentIndex").toInt(); }
    // Gives 0 when no page is open or the page is something other than a chat.
    qint64 shownChat() const {
        QQuickItem *page = shownPage();
        return page && page->objectName() == "chatView" ? page->property("chatId").toLongLong() : 0;
    }
    // Waits for the page change to end too, so that the next key does not arrive in the middle of
    // it.
    bool waitForChat(qint64 chatId) {
        return waitFor([&] { return shownChat() == chatId && !stack()->property("busy").toBool(); });
    }
    static QString scaling() {
        return SettingsManager::defaultManager().getValue(QStringLiteral("uiScaling")).value_or(QString());
    }
};

TEST_F(NavigationKeysTest, ctrlNOpensTheNewChatAndTheTabKeysKeepThePageBesideTheList) {
    // Elsewhere the test is handed over to runOnPrivateDisplay() and nothing below runs here.
    if (!onPrivateDisplay())
        return runOnPrivateDisplay();
    // At a width of 1400 the list and the page stand side by side; at 700, used in other tests,
    // they share one column.
    openSignedIn(1400);
    QQuickItem *chat = openRow(0);
    ASSERT_TRUE(chat);
    // The keys work with the cursor in the composer too.
    find("composerInput")->forceActiveFocus();

    // A key and the tab it must lead to, counted from 0.
    struct Press {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int tab;
    };
    // The order matters, as each step starts on the tab the one before left. Ctrl+Tab wraps from 3
    // to 0, and with Shift from 0 to 3. Shift+Tab reaches Qt as Key_Backtab.
    const Press presses[] = {
        {Qt::Key_2, Qt::ControlModifier, 1},
        {Qt::Key_4, Qt::ControlModifier, 3},
        {Qt::Key_3, Qt::ControlModifier, 2},
        {Qt::Key_1, Qt::ControlModifier, 0},
        {Qt::Key_Tab, Qt::ControlModifier, 1},
        {Qt::Key_Tab, Qt::ControlModifier, 2},
        {Qt::Key_Tab, Qt::ControlModifier, 3},
        {Qt::Key_Tab, Qt::ControlModifier, 0},
        {Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, 3},
        {Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, 2},
    };
    for (const Press &each : presses) {
        // Names the key, such as Ctrl+2, in the message of a failed step.
        SCOPED_TRACE(QKeySequence(int(each.key) | int(each.modifiers)).toString().toStdString());
        press(each.key, each.modifiers);
        EXPECT_EQ(currentTab(), each.tab);
        // The same item, not merely the same chat: changing tabs must not build the page anew.
        EXPECT_EQ(shownPage(), chat) << "the conversation stays beside the list";
    }
    EXPECT_EQ(find("composerInput")->property("text").toString(), QString()) << "no key was typed";

    press(Qt::Key_N, Qt::ControlModifier);
    ASSERT_TRUE(waitFor([this] { return shownPage() && shownPage()->objectName() == "createChatView"; }));
    // The new page begins to the right of the tabs, so it has not covered them.
    EXPECT_GT(sceneRect(shownPage()).left(), sceneRect(find("tabsPane")).right());
}

TEST_F(NavigationKeysTest, inTheSingleColumnATabKeyClosesTheChatToShowTheTab) {
    if (!onPrivateDisplay())
        return runOnPrivateDisplay();
    openSignedIn(700);
    ASSERT_TRUE(openRow(0));
    press(Qt::Key_3, Qt::ControlModifier);
    // The chat covers the tabs in one column, so it has to leave the stack for the chosen tab to
    // be seen.
    ASSERT_TRUE(waitFor([this] { return stack()->property("depth").toInt() == 1; }));
    EXPECT_EQ(currentTab(), 2);
    EXPECT_TRUE(find("tabsPane")->isVisible());
}

TEST_F(NavigationKeysTest, altUpAndDownGoThroughTheChatsAndWithShiftThroughTheUnreadOnes) {
    if (!onPrivateDisplay())
        return runOnPrivateDisplay();
    openSignedIn(700);
    // The order and the unread chats as the list shows them now; opening a chat reads it, so the
    // unread chats are gone through first, downwards.
    QList<qint64> order, unread;
    for (const ChatPtr &chat : ChatManager::defaultManager().updateOrderedEntities()) {
        order.append(chat->id());
        // Silent notifications make a chat unread for these keys as well.
        if (chat->unreadNotificationsCount() > 0 || chat->silentNotificationsCount() > 0)
            unread.append(chat->id());
    }
    // The steps below reach as far as order.at(2) and unread.at(1).
    ASSERT_GE(order.size(), 3);
    ASSERT_GE(unread.size(), 2) << "the demo team has unread chats";

    // With no chat open, the first unread one; then the next unread one below it.
    press(Qt::Key_Down, Qt::AltModifier | Qt::ShiftModifier);
    ASSERT_TRUE(waitForChat(unread.at(0)));
    press(Qt::Key_Down, Qt::AltModifier | Qt::ShiftModifier);
    ASSERT_TRUE(waitForChat(unread.at(1)));

    // Every chat: up from the second unread one, to the top and no further.
    qsizetype at = order.indexOf(unread.at(1));
    // The second unread chat has another one above it, so its index is at least 1; a chat that was
    // not found would give -1 and stop here too.
    ASSERT_GE(at, 1);
    while (at > 0) {
        press(Qt::Key_Up, Qt::AltModifier);
        // The index goes down before it is used: from 2, the first press expects order.at(1) and
        // the next order.at(0).
        ASSERT_TRUE(waitForChat(order.at(--at)));
    }
    press(Qt::Key_Up, Qt::AltModifier);
    EXPECT_EQ(shownChat(), order.at(0)) << "the top of the list is the end";
    press(Qt::Key_Down, Qt::AltModifier);
    ASSERT_TRUE(waitForChat(order.at(1)));
    press(Qt::Key_Down, Qt::AltModifier);
    ASSERT_TRUE(waitForChat(order.at(2)));
    EXPECT_EQ(stack()->property("depth").toInt(), 2) << "each chat took the place of the one before";
}

TEST_F(NavigationKeysTest, ctrlPlusMinusAndZeroScaleWithinTheSettingsRangeAndKeepTheOpenChat) {
    if (!onPrivateDisplay())
        return runOnPrivateDisplay();
    openSignedIn(1400);
    QQuickItem *chat = openRow(1);
    ASSERT_TRUE(chat);
    const qint64 chatId = chat->property("chatId").toLongLong();
    // The expected values below count from this start.
    ASSERT_EQ(scaling(), QStringLiteral("100"));

    struct Press {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char *scaling;
    };
    // From 100 the steps go 110, 120, stay at 120, back to 100, then 90, 80, stay at 80, and back
    // to 100. Ctrl and the equals key enlarge just as Ctrl and plus do.
    const Press presses[] = {
        {Qt::Key_Plus, Qt::ControlModifier, "110"}, {Qt::Key_Equal, Qt::ControlModifier, "120"},
        {Qt::Key_Plus, Qt::ControlModifier, "120"}, {Qt::Key_0, Qt::ControlModifier, "100"},
        {Qt::Key_Minus, Qt::ControlModifier, "90"}, {Qt::Key_Minus, Qt::ControlModifier, "80"},
        {Qt::Key_Minus, Qt::ControlModifier, "80"}, {Qt::Key_0, Qt::ControlModifier, "100"},
    };
    for (const Press &each : presses) {
        SCOPED_TRACE(QKeySequence(int(each.key) | int(each.modifiers)).toString().toStdString());
        const QString before = scaling();
        // Turns null when the rebuild destroys the old tabs.
        const QPointer<QQuickItem> tabs = find("mainTabs");
        press(each.key, each.modifiers);
        EXPECT_EQ(scaling(), QString::fromLatin1(each.scaling));
        // At either end of the range the value stays, so no rebuild comes and waiting for one
        // would run into the time limit.
        if (before == scaling())
            continue;
        // The window is built anew at the new size, with the same chat open.
        ASSERT_TRUE(waitFor([&] { return !tabs && find("mainTabs") && waitForChat(chatId); }));
        // The bar is 50 high at 100, so 55 at 110 and 40 at 80.
        EXPECT_EQ(find("tabBar")->height(), qRound(50 * scaling().toInt() / 100.0));
    }
}

} // namespace
