/*
 * Checks when scrolling the chat list requests a further page from the service. Each test calls
 * show first: it fills ChatManager, creates the view in a real window and finds the list that
 * scrollToRemaining moves. The outcome is read from the requests the loopback server has recorded.
 */
#include "../../unit/EntityManagers/StoreTest.h"
#include "ListRowFixtures.h"
#include "QmlTestEngine.h"

#include "EntityManagers/ChatManager.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

namespace {

// The chats tab in a window of 420 × 700 over a store of `chatCount` chats, against a loopback
// service that records the page requests.
class ListScrollPagingTest : public StoreTest {
protected:
    void show(int chatCount) {
        for (int id = 1; id <= chatCount; ++id) {
            ChatManager::defaultManager().parseChat(chatJson(id, "Chat", true, 1000 + id));
        }
        window.resize(420, 700);
        screen = qml.create("import Tavuna\nChatListViewController {}");
        ASSERT_TRUE(screen);
        // An item is drawn only as part of a window's item tree. This sets the visual parent,
        // while the unique_ptr keeps the ownership.
        qobject_cast<QQuickItem *>(screen.get())->setParentItem(window.contentItem());
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        list = findList(qobject_cast<QQuickItem *>(screen.get()));
        ASSERT_TRUE(list);
    }

    // Searches depth first and returns the first list view, or null. The type is compared by name
    // because QQuickListView is not a public C++ class.
    static QQuickItem *findList(QQuickItem *item) {
        for (QQuickItem *child : item->childItems()) {
            if (child->inherits("QQuickListView")) {
                return child;
            }
            if (QQuickItem *found = findList(child)) {
                return found;
            }
        }
        return nullptr;
    }

    // Scrolls so that `remaining` logical pixels are left below the visible part.
    void scrollToRemaining(qreal remaining) {
        // The content need not start at 0, so originY is added. With origin 0, content height 2000
        // and list height 600 the end is 1400, and 300 remaining pixels give contentY 1100.
        const qreal end =
            list->property("originY").toReal() + list->property("contentHeight").toReal() - list->height();
        list->setProperty("contentY", end - remaining);
    }

    // Members are destroyed in reverse order: the screen goes before the window it is shown in and
    // the engine that created it.
    QmlTestEngine qml;
    QQuickWindow window;
    std::unique_ptr<QObject> screen;
    QQuickItem *list = nullptr;
};

TEST_F(ListScrollPagingTest, scrollingNearTheEndFetchesOnePage) {
    show(30);
    // Keeps the first page request unanswered, so the later scrolling happens while it is still
    // pending.
    server->holdAnswers();
    // 321 remaining pixels must not trigger a request and 300 must, which brackets the distance at
    // which paging starts.
    scrollToRemaining(321);
    QTest::qWait(100);
    EXPECT_TRUE(server->received().empty());

    scrollToRemaining(300);
    ASSERT_TRUE(QTest::qWaitFor([&] { return server->received().size() == 1; }, 10000));
    scrollToRemaining(100);
    scrollToRemaining(0);
    QTest::qWait(100);
    EXPECT_EQ(server->received().size(), 1u);
    server->releaseAnswers();
}

TEST_F(ListScrollPagingTest, aListThatFitsTheWindowNeverPages) {
    show(3);
    QTest::qWait(200);
    const auto *model = qvariant_cast<QObject *>(list->property("model"));
    ASSERT_TRUE(model);
    // The count proves that the three chats reached the list, so the absence of requests is not
    // due to an empty model.
    EXPECT_EQ(model->property("count").toInt(), 3);
    EXPECT_TRUE(server->received().empty());
}

} // namespace
