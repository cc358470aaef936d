// The main window beside and below 900 px of width, on a real window system against the local
// service: the chat list and the open page side by side, the single column, and a resize across.
#include "TwoPanesFixture.h"

#include "ChatListPaneWidth.h"

#include "EntityManagers/ChatManager.h"
#include "EventBus/NotifierManager.h"
#include "Settings/SettingsManager.h"

#include <QGuiApplication>
#include <QPointer>
#include <QTest>
#include <algorithm>

namespace {

using TwoPanesWindowTest = TwoPanesTest;

// Follows one list pane through two openings: pointers, geometry and scroll position taken before
// the second click are compared with what is there after it, so a list that was rebuilt or moved
// would show.
TEST_F(TwoPanesWindowTest, at1400TheListAndTheChatStandSideBySideAndAClickChangesOnlyTheRightPane) {
    // Outside the private display SetUp() returns before it builds a window, so the body has to
    // leave here before it touches one. Each test of the file begins with this guard.
    if (!onPrivateDisplay())
        return runOnPrivateDisplay();
    openSignedIn(1400);
    ASSERT_TRUE(twoPanes());
    QQuickItem *tabs = find("tabsPane");
    EXPECT_TRUE(tabs->isVisible());
    // The height of 800 is the one resizeTo() gives every window of the fixture.
    EXPECT_EQ(sceneRect(tabs), QRectF(0, 0, ChatListPaneWidth::defaultWidth, 800));
    // Nothing open yet: the right pane asks for a chat.
    QQuickItem *placeholder = find("noChatSelectedText");
    ASSERT_TRUE(placeholder);
    EXPECT_TRUE(placeholder->isVisible());
    EXPECT_EQ(placeholder->property("text").toString(), QStringLiteral("Select a chat to start"));
    EXPECT_GT(sceneRect(placeholder).left(), ChatListPaneWidth::defaultWidth);

    // A QPointer turns null when its item is destroyed; that is how the end of the first
    // conversation is noticed below.
    const QPointer<QQuickItem> first = openRow(0);
    ASSERT_TRUE(first);
    EXPECT_GE(sceneRect(first).left(), ChatListPaneWidth::defaultWidth);
    EXPECT_EQ(sceneRect(first).right(), 1400);
    EXPECT_FALSE(placeholder->isVisible());

    // The second click: the list and its scroll position stay, only the conversation is another.
    const QPointer<QQuickItem> list =
        findWhere(tabs, [](QQuickItem *item) { return item->inherits("QQuickListView"); });
    ASSERT_TRUE(list);
    const qreal listScroll = list->property("contentY").toReal();
    const QRectF listPlace = sceneRect(list);
    // Taken before the click, so that the page opened can be compared with the row that was meant.
    const qint64 secondChat = chatOf(chatRows().at(1));
    const QPointer<QQuickItem> second = openRow(1);
    ASSERT_TRUE(second);
    EXPECT_NE(second, first);
    // The old page may outlive the moment the new one is shown, so its destruction is waited for
    // rather than expected at once.
    EXPECT_TRUE(waitFor([&] { return first.isNull(); }))
        << "the first conversation is closed, not kept below";
    EXPECT_EQ(second->property("chatId").toLongLong(), secondChat);
    // With no chat open the depth is 1. Two therefore means the second chat replaced the first;
    // pushed on top of it, the depth would be 3.
    EXPECT_EQ(stack()->property("depth").toInt(), 2);
    EXPECT_EQ(find("tabsPane"), tabs);
    EXPECT_EQ(list->property("contentY").toReal(), listScroll);
    EXPECT_EQ(sceneRect(list), listPlace);
    EXPECT_TRUE(tabs->isVisible());
    EXPECT_EQ(find("tabs")->property("currentIndex").toInt(), 0);

    // The open chat is marked in the list, and only that one.
    int marked = 0;
    for (QQuickItem *row : chatRows()) {
        // The search starts at the row's parent, the item that also carries the entityId chatOf()
        // reads. Each row has a mark; only its visibility tells the open chat from the others.
        QQuickItem *mark = findWhere(row->parentItem(),
                                     [](QQuickItem *item) { return item->objectName() == "openChatMark"; });
        ASSERT_TRUE(mark);
        if (mark->isVisible()) {
            ++marked;
            EXPECT_EQ(chatOf(row), secondChat);
        }
    }
    EXPECT_EQ(marked, 1);

    // The same row again keeps the conversation as it is.
    click(chatRows().at(1));
    // Nothing is supposed to happen, so there is no condition to wait for; the pause gives a
    // wrongly started page change time to show.
    QTest::qWait(50);
    EXPECT_EQ(shownPage(), second);
}

TEST_F(TwoPanesWindowTest, at700TheChatCoversTheListAndBackShowsTheListAgain) {
    if (!onPrivateDisplay())
        return runOnPrivateDisplay();
    openSignedIn(700);
    ASSERT_FALSE(twoPanes());
    EXPECT_FALSE(find("paneDivider")->isVisible());
    EXPECT_FALSE(find("noChatSelectedText")->isVisible());
    EXPECT_EQ(sceneRect(find("tabsPane")), QRectF(0, 0, 700, 800));

    QQuickItem *chat = openRow(0);
    ASSERT_TRUE(chat);
    EXPECT_EQ(sceneRect(chat), QRectF(0, 0, 700, 800));
    EXPECT_FALSE(find("tabsPane")->isVisible()) << "the list is not drawn under the chat";

    click(find("backButton"));
    // The depth can drop while the transition still runs, so the stack must be at rest as well
    // before visibility is checked.
    ASSERT_TRUE(waitFor(
        [this] { return stack()->property("depth").toInt() == 1 && !stack()->property("busy").toBool(); }));
    EXPECT_TRUE(find("tabsPane")->isVisible());
    // In a single column the stack itself is hidden once no page is open, which leaves the whole
    // width to the list.
    EXPECT_FALSE(stack()->isVisible());
    EXPECT_FALSE(chatRows().isEmpty());
}

TEST_F(TwoPanesWindowTest, resizingAcross900PixelsKeepsTheOpenChat) {
    if (!onPrivateDisplay())
        return runOnPrivateDisplay();
    openSignedIn(1400);
    // The third row, so the demo data must supply at least three chats; with fewer, openRow()
    // answers null and the test stops here.
    const QPointer<QQuickItem> chat = openRow(2);
    ASSERT_TRUE(chat);

    struct Step {
        int width;
        bool twoPanes;
    };
    // Each step crosses the limit, starting from two panes at 1400. 899 and 900 pin it to the
    // pixel: 900 already counts as wide.
    for (const Step step : {Step{899, false}, Step{900, true}, Step{700, false}, Step{1400, true}}) {
        SCOPED_TRACE(step.width);
        resizeTo(step.width);
        EXPECT_EQ(twoPanes(), step.twoPanes);
        // Null here would mean the resize destroyed the page; the next check adds that it is still
        // the one on top.
        ASSERT_TRUE(chat) << "the conversation was built anew";
        EXPECT_EQ(shownPage(), chat);
        EXPECT_EQ(find("tabsPane")->isVisible(), step.twoPanes);
        // In two panes the page begins one pixel right of the list's edge, the divider's place; in
        // one column it begins at 0.
        EXPECT_EQ(sceneRect(chat).left(), step.twoPanes ? ChatListPaneWidth::defaultWidth + 1 : 0);
        EXPECT_EQ(sceneRect(chat).right(), step.width);
    }
}

TEST_F(TwoPanesWindowTest, theNewChatAndAGroupsPagesOpenBesideTheList) {
    if (!onPrivateDisplay())
        return runOnPrivateDisplay();
    openSignedIn(1400);
    click(find("createChatButton"));
    ASSERT_TRUE(waitFor([this] {
        return shownPage() && shownPage()->objectName() == "createChatView" &&
               !stack()->property("busy").toBool();
    }));
    EXPECT_GT(sceneRect(shownPage()).left(), ChatListPaneWidth::defaultWidth);
    EXPECT_TRUE(find("tabsPane")->isVisible());

    // A group from the list, then its members from the chat menu: above the chat, on the right.
    const auto chats = ChatManager::defaultManager().updateOrderedEntities();
    // The iterator points into the local list above, which has to live until the id is read.
    const auto group =
        std::find_if(chats.begin(), chats.end(), [](const ChatPtr &chat) { return chat->isGroup(); });
    ASSERT_NE(group, chats.end());
    // Opens the chat the way a notification does, while the new-chat page is still showing. A
    // depth of 2 afterwards proves that page was replaced.
    NotifierManager::defaultManager().showTab(0, int((*group)->id()));
    ASSERT_TRUE(waitFor([this] { return shownPage() && shownPage()->objectName() == "chatView"; }));
    EXPECT_EQ(stack()->property("depth").toInt(), 2)
        << "the notification's chat took the new-chat page's place";
    click(find("chatMenuButton"));
    // The entry may not exist before the menu opens, so it is looked up first and then asked
    // whether it is visible.
    ASSERT_TRUE(waitFor([this] { return find("editMembers") && find("editMembers")->isVisible(); }));
    click(find("editMembers"));
    ASSERT_TRUE(waitFor([this] {
        return shownPage() && shownPage()->objectName() == "groupMemberView" &&
               !stack()->property("busy").toBool();
    }));
    EXPECT_GT(sceneRect(shownPage()).left(), ChatListPaneWidth::defaultWidth);
    EXPECT_TRUE(find("tabsPane")->isVisible());
}

TEST_F(TwoPanesWindowTest, draggingTheDividerSetsTheListWidthWithinItsBoundsAndARebuiltWindowKeepsIt) {
    if (!onPrivateDisplay())
        return runOnPrivateDisplay();
    openSignedIn(1400);
    const QPointer<QQuickItem> chat = openRow(0);
    ASSERT_TRUE(chat);
    const qint64 chatId = chat->property("chatId").toLongLong();
    // Moves in four equal steps with the button held, at half the window's height. From 460 to 700
    // the pointer passes 520, 580, 640 and 700; multiplying before dividing makes the last step
    // land exactly on the target.
    const auto drag = [this](int from, int to) {
        const int y = 400;
        QTest::mousePress(window(), Qt::LeftButton, {}, QPoint(from, y));
        for (int step = 1; step <= 4; ++step)
            QTest::mouseMove(window(), QPoint(from + (to - from) * step / 4, y));
        QTest::mouseRelease(window(), Qt::LeftButton, {}, QPoint(to, y));
    };
    // The list starts at x = 0, so the pointer's target x is also the width asked for; width is
    // what remains after the bounds are applied.
    struct Case {
        int to;
        int width;
    };
    // 460 and 330 lie within the bounds and are taken as they are, 700 is cut to the maximum and
    // 100 raised to the minimum. The order counts: 330 comes last and is the width the rebuilt
    // window must show.
    for (const Case wanted : {Case{460, 460}, Case{700, ChatListPaneWidth::maximumWidth},
                              Case{100, ChatListPaneWidth::minimumWidth}, Case{330, 330}}) {
        SCOPED_TRACE(wanted.to);
        // Read anew in each round, because the previous drag has moved the divider.
        const int divider = int(sceneRect(find("paneDivider")).left());
        drag(divider, wanted.to);
        EXPECT_EQ(find("tabsPane")->width(), wanted.width);
        EXPECT_EQ(sceneRect(shownPage()).left(), wanted.width + 1);
        // The setting holds the bounded width, not the pointer's position, and is expected as soon
        // as the button is released.
        EXPECT_EQ(SettingsManager::defaultManager().getValue(ChatListPaneWidth::settingsKey),
                  QString::number(wanted.width));
    }

    // A new theme builds the window anew: the width and the open chat stay.
    QObject *before = find("mainTabs");
    auto &settings = SettingsManager::defaultManager();
    settings.setValue(QStringLiteral("theme"), QStringLiteral("tavunaDark"));
    settings.updateTheme();
    NotifierManager::defaultManager().notifyListeners(NotifierEvent::themeChanged);
    // The old window's item is only compared by address, never read, as it may be gone by now.
    // Waiting for a different mainTabs keeps the checks from passing on the old window.
    ASSERT_TRUE(waitFor([&] {
        return find("mainTabs") && find("mainTabs") != before && shownPage() &&
               !stack()->property("busy").toBool();
    }));
    EXPECT_EQ(find("tabsPane")->width(), 330);
    EXPECT_EQ(shownPage()->objectName(), QStringLiteral("chatView"));
    // The page is a new item after the rebuild, so it is recognised by its chat id instead of by
    // the earlier pointer.
    EXPECT_EQ(shownPage()->property("chatId").toLongLong(), chatId);
}

TEST_F(TwoPanesWindowTest, aChatNotificationOpensTheChatBesideTheListAndAnotherTabClosesIt) {
    if (!onPrivateDisplay())
        return runOnPrivateDisplay();
    openSignedIn(1400);
    const qint64 chatId = ChatManager::defaultManager().updateOrderedEntities().at(1)->id();
    NotifierManager::defaultManager().showTab(0, int(chatId));
    ASSERT_TRUE(waitFor([this] { return shownPage() && shownPage()->objectName() == "chatView"; }));
    EXPECT_EQ(shownPage()->property("chatId").toLongLong(), chatId);
    EXPECT_GT(sceneRect(shownPage()).left(), ChatListPaneWidth::defaultWidth);
    EXPECT_TRUE(find("tabsPane")->isVisible());

    // The same call with tab 2 and the same chat id: it switches the tab and opens no chat, so the
    // stack falls back to depth 1 and the placeholder returns.
    NotifierManager::defaultManager().showTab(2, int(chatId));
    ASSERT_TRUE(waitFor([this] { return stack()->property("depth").toInt() == 1; }));
    EXPECT_EQ(find("tabs")->property("currentIndex").toInt(), 2);
    EXPECT_TRUE(find("noChatSelectedText")->isVisible());
}

} // namespace
