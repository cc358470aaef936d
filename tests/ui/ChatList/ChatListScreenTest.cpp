/*
 * Runs the chats tab in a real window against the local service, sends it mouse events and
 * compares what it shows with the chat store. The fixture signs in and fetches everything before
 * the screen is created, so the store is filled by the time rows are built. Rows are found by
 * walking the visual tree and sorting by position, which lets row i be checked against chat i.
 * Rows and pages appear asynchronously, so the tests poll with a time limit instead of reading at
 * once.
 */
#include "AwaitTask.h"
#include "DemoServiceTest.h"
#include "QmlTestEngine.h"

#include "EntityManagers/ChatManager.h"
#include "EntityManagers/EntityManager.h"
#include "EntityManagers/UserManager.h"
#include "ListItemTexts.h"
#include "Session/LoginManager.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Every row view below an item, top to bottom.
void collectRows(QQuickItem *item, QList<QQuickItem *> &rows) {
    for (QQuickItem *child : item->childItems()) {
        // The class name of a type written in QML carries a generated suffix, so only its start
        // can be compared.
        if (QByteArray(child->metaObject()->className()).startsWith("ListItemView")) {
            rows.append(child);
        }
        // Goes down whether or not the child matched, since rows may sit at any depth below the
        // screen's own containers.
        collectRows(child, rows);
    }
}

QList<QQuickItem *> rowsOf(QQuickItem *screen) {
    QList<QQuickItem *> rows;
    collectRows(screen, rows);
    // The order of child items need not be the order on screen, so the rows are sorted by their
    // height in the scene.
    std::sort(rows.begin(), rows.end(), [](QQuickItem *a, QQuickItem *b) {
        return a->mapToScene({0, 0}).y() < b->mapToScene({0, 0}).y();
    });
    return rows;
}

// The chats tab against the local service with its demo team, signed in as the first demo user,
// shown in a window of its own.
class ChatListScreenTest : public DemoServiceTest {
protected:
    void SetUp() override {
        DemoServiceTest::SetUp();
        const auto &login = service->demoLogins().at(0);
        const Response response = awaitTask(LoginManager::defaultManager().login(
            QString::fromStdString(login.username), QString::fromStdString(login.password)));
        // A failed assertion here keeps the test body from running on a store without data.
        ASSERT_TRUE(response.success()) << response.errorCode();
        ASSERT_TRUE(awaitTask(EntityManager::defaultManager().fetchAll()));

        window.resize(420, 900);
        screen = qml.create("import Tavuna\nChatListViewController {}");
        root = qobject_cast<QQuickItem *>(screen.get());
        ASSERT_TRUE(root);
        // An item created from C++ has no visual parent yet; without one it is neither drawn nor
        // reached by mouse events.
        root->setParentItem(window.contentItem());
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    // Members are destroyed in reverse order: the screen goes before the window that shows it and
    // the engine that created it.
    QmlTestEngine qml;
    QQuickWindow window;
    std::unique_ptr<QObject> screen;
    // Points into `screen`, which owns it.
    QQuickItem *root = nullptr;
};

TEST_F(ChatListScreenTest, rowsShowNamesLatestContentAndBadges) {
    // The expected order from top to bottom.
    const QList<ChatPtr> chats = ChatManager::defaultManager().updateOrderedEntities();
    ASSERT_FALSE(chats.isEmpty());
    const bool anyUnread = std::any_of(chats.begin(), chats.end(),
                                       [](const ChatPtr &chat) { return chat->badgeString().has_value(); });
    ASSERT_TRUE(anyUnread) << "the demo data has unread chats";

    // The screen fills whatever holds it.
    EXPECT_EQ(root->width(), window.contentItem()->width());

    QList<QQuickItem *> rows;
    ASSERT_TRUE(QTest::qWaitFor([&] { return !(rows = rowsOf(root)).isEmpty(); }, 5000));
    // 900 pixels hold at least ten rows; lazily built rows never outnumber the chats.
    EXPECT_LE(rows.size(), chats.size());
    // With 4 chats all 4 rows are required, with 25 at least 10.
    EXPECT_GE(rows.size(), std::min<qsizetype>(chats.size(), 10));
    for (int i = 0; i < rows.size(); ++i) {
        const Chat &chat = *chats.at(i);
        QQuickItem *row = rows.at(i);
        EXPECT_EQ(row->property("mainText").toString(), chat.name()) << i;
        EXPECT_FALSE(row->property("mainText").toString().isEmpty()) << i;
        EXPECT_EQ(row->property("subText").toString(), ListItemTexts::subLine(chat).text) << i;
        EXPECT_EQ(row->property("hasBadge").toBool(), chat.badgeString().has_value()) << i;
        EXPECT_EQ(row->property("badgeText").toString(), chat.badgeString().value_or(QString())) << i;
        // A plain latest message must appear word for word. This checks against the message
        // itself, not through ListItemTexts; actions and replies are left out.
        if (const MessagePtr latest = chat.getLatestContent();
            latest && !latest->actionType() && !latest->isReply()) {
            EXPECT_EQ(row->property("subText").toString(), latest->mainText()) << i;
        }
    }
    // The properties can be right while the badge stays hidden, so the badge item itself must be
    // visible in at least one row.
    const bool badgeDrawn = std::any_of(rows.begin(), rows.end(), [](QQuickItem *row) {
        return row->findChild<QQuickItem *>(QStringLiteral("badge"))->isVisible();
    });
    EXPECT_TRUE(badgeDrawn);
}

// Counts the item itself and everything below it in the visual tree.
int ripplesBelow(QQuickItem *item) {
    int count = item->objectName() == QStringLiteral("rowRipple") ? 1 : 0;
    for (QQuickItem *child : item->childItems())
        count += ripplesBelow(child);
    return count;
}

// Drawn without a GPU, a ripple keeps a picture the size of its row: rows at rest have none, and a
// pressed row has its own.
TEST_F(ChatListScreenTest, onlyARowThePointerIsOnHasARipple) {
    QList<QQuickItem *> rows;
    // Row 1 is pressed below; the further rows are there to show that they stay without a ripple.
    ASSERT_TRUE(QTest::qWaitFor([&] { return (rows = rowsOf(root)).size() > 3; }, 5000));
    EXPECT_EQ(ripplesBelow(root), 0);
    const QPoint onRow = rows.at(1)->mapToScene(rows.at(1)->boundingRect().center()).toPoint();
    QTest::mousePress(&window, Qt::LeftButton, {}, onRow);
    // Exactly one: the pressed row gets a ripple and its neighbours do not.
    EXPECT_TRUE(QTest::qWaitFor([&] { return ripplesBelow(root) == 1; }, 5000));
    QTest::mouseRelease(&window, Qt::LeftButton, {}, onRow);
}

// A tapped row and the pencil button open their pages above the list, through Navigation.
TEST_F(ChatListScreenTest, tappingARowOrTheButtonOpensItsPage) {
    // Removes the screen from SetUp so that it does not share the window with the stack. `root`
    // pointed into it and must not be used from here on.
    screen.reset();
    // The stack registers itself with Navigation once complete and takes itself out when
    // destroyed. Its back() function gives C++ something to invoke.
    screen = qml.create("import QtQuick\nimport QtQuick.Controls\nimport Tavuna\n"
                        "StackView { id: stack; anchors.fill: parent\n"
                        "  initialItem: ChatListViewController {}\n"
                        "  function back() { Navigation.back() }\n"
                        "  Component.onCompleted: Navigation.attach(stack, null)\n"
                        "  Component.onDestruction: Navigation.detach(stack) }");
    auto *stack = qobject_cast<QQuickItem *>(screen.get());
    ASSERT_TRUE(stack);
    stack->setParentItem(window.contentItem());
    // Looked up anew on each call, because the current item changes with every page opened or
    // closed.
    const auto currentPage = [stack] { return stack->property("currentItem").value<QQuickItem *>(); };

    // The rows of the whole first screen are laid out: a row found alone may still be a placeholder.
    QList<QQuickItem *> rows;
    const qsizetype chats = ChatManager::defaultManager().getItemCount();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            // Asks for one to ten rows: 0 chats still wait for 1 row, so that first() below has
            // something to return, 4 chats wait for 4, and 25 wait for 10.
            return (rows = rowsOf(stack)).size() >= std::min<qsizetype>(std::max<qsizetype>(chats, 1), 10);
        },
        5000));
    const QPointF firstRow = rows.first()->mapToScene(rows.first()->boundingRect().center());
    QTest::mouseClick(&window, Qt::LeftButton, {}, firstRow.toPoint());
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return currentPage()->objectName() == QStringLiteral("chatView"); }, 5000));
    EXPECT_EQ(currentPage()->property("chatId").toLongLong(),
              ChatManager::defaultManager().updateOrderedEntities().first()->id());

    QMetaObject::invokeMethod(stack, "back");
    // Depth alone does not tell that the transition has ended; the button's position is only read
    // once the stack has come to rest.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return stack->property("depth").toInt() == 1 && !stack->property("busy").toBool(); }, 5000));
    auto *button = stack->findChild<QQuickItem *>(QStringLiteral("createChatButton"));
    ASSERT_TRUE(button);
    QTest::mouseClick(&window, Qt::LeftButton, {},
                      button->mapToScene(button->boundingRect().center()).toPoint());
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return currentPage()->objectName() == QStringLiteral("createChatView"); }, 5000));
}

} // namespace
