#include "../Shell/MainWindowFixture.h"

#include "ServiceClient.h"

#include "EntityManagers/ChatManager.h"
#include "EntityManagers/MessageManager.h"
#include "EntityManagers/UserManager.h"
#include "MessageSearchModel.h"

#include <QTest>

namespace {
// The real window with a chat of 10,000 messages, one of them 2,000 messages back holding a word
// no other message has.
class MessageSearchWindowTest : public MainWindowTest {
protected:
    void SetUp() override {
        serviceOptions.push_back("--test-hooks");
        MainWindowTest::SetUp();
        openWindow();
        signInThroughForm(0);
        for (const ChatPtr &chat : ChatManager::defaultManager().updateOrderedEntities()) {
            if (chat->name() == QStringLiteral("Lunch Crew"))
                chatId = chat->id();
        }
        ASSERT_NE(chatId, 0);
        const std::string own = std::to_string(UserManager::defaultManager().ownUserId());
        ServiceClient hooks(*service);
        const auto post = [&](const char *count, const char *text) {
            const auto answer = hooks.hook("messages", {{"conversationID", std::to_string(chatId)},
                                                        {"senderID", own},
                                                        {"count", count},
                                                        {"text", text}});
            ASSERT_EQ(answer.code(), 0);
        };
        post("7999", "filler words of the day");
        post("1", "the suspension bridge plans are ready");
        post("2000", "filler words of the day");
    }

    void openLunchCrew() {
        QTest::keyClick(window(), Qt::Key_K, Qt::ControlModifier);
        ASSERT_TRUE(waitFor(
            [this] { return find("quickSwitcherField") && find("quickSwitcherField")->isVisible(); }));
        for (const char letter : QByteArray("lunch crew"))
            if (letter)
                QTest::keyClick(window(), letter);
        QTest::keyClick(window(), Qt::Key_Return);
        ASSERT_TRUE(waitFor([this] {
            QQuickItem *list = find("messageList");
            return list && list->property("count").toInt() > 10;
        }));
    }

    // A closed popup's items leave the window's tree.
    bool shown(const char *objectName) const {
        QQuickItem *item = find(objectName);
        return item && item->isVisible();
    }

    qint64 chatId = 0;
};

TEST_F(MessageSearchWindowTest, controlFFindsAMessage2000BackAndScrollsToItMarked) {
    openLunchCrew();
    QTest::keyClick(window(), Qt::Key_F, Qt::ControlModifier);
    ASSERT_TRUE(waitFor(
        [this] { return find("messageSearchField") && find("messageSearchField")->hasActiveFocus(); }));
    for (const char letter : QByteArray("BRIDGE"))
        if (letter)
            QTest::keyClick(window(), letter);
    QQuickItem *results = find("messageSearchList");
    ASSERT_TRUE(results);
    // Not among the loaded messages nor in the store: Enter searches on into older ones.
    ASSERT_TRUE(waitFor([this] { return shown("searchOlderButton"); }));
    EXPECT_EQ(results->property("count").toInt(), 0);
    QTest::keyClick(window(), Qt::Key_Return);
    ASSERT_TRUE(waitFor([&] { return results->property("count").toInt() == 1; }, 120000));

    const MessagePtr wanted = [this] {
        for (const MessagePtr &message : MessageManager::defaultManager().getAllMessagesOrdered(chatId))
            if (message->text().contains(QStringLiteral("bridge")))
                return message;
        return MessagePtr();
    }();
    ASSERT_TRUE(wanted);
    const QString date =
        findWhere(results,
                  [](QQuickItem *item) { return item->objectName() == QStringLiteral("messageSearchDate"); })
            ->property("text")
            .toString();
    EXPECT_FALSE(date.isEmpty()) << "every result shows when it was sent";

    QTest::keyClick(window(), Qt::Key_Return);
    ASSERT_TRUE(waitFor([this] { return !shown("messageSearchField"); }));
    // The marked row is inside the visible part of the conversation.
    QQuickItem *list = find("messageList");
    ASSERT_TRUE(waitFor([&] {
        QQuickItem *mark = findWhere(list, [](QQuickItem *item) {
            return item->objectName() == QStringLiteral("foundMessageMark") && item->isVisible();
        });
        if (!mark)
            return false;
        const QRectF shown = list->mapRectToScene(QRectF(0, 0, list->width(), list->height()));
        const QRectF row = mark->mapRectToScene(QRectF(0, 0, mark->width(), mark->height()));
        return shown.intersects(row);
    }));
    EXPECT_EQ(list->property("highlightedMessageId").toDouble(), double(wanted->id()));
}

TEST(MessageSearchQueryTest, everyWordIsARequiredPrefixAndQuotesCannotBreakTheQuery) {
    EXPECT_EQ(MessageSearchModel::indexQuery(QStringLiteral("  bridge plans ")),
              QStringLiteral("\"bridge\"* \"plans\"*"));
    EXPECT_EQ(MessageSearchModel::indexQuery(QStringLiteral("say \"hi")),
              QStringLiteral("\"say\"* \"\"\"hi\"*"));
    EXPECT_EQ(MessageSearchModel::indexQuery(QStringLiteral("   ")), QString());
    const QStringList words{QStringLiteral("cafe"), QStringLiteral("noon")};
    EXPECT_TRUE(MessageSearchModel::textMatches(QStringLiteral("Café at NOON"), words));
    EXPECT_FALSE(MessageSearchModel::textMatches(QStringLiteral("Café at ten"), words));
    EXPECT_FALSE(MessageSearchModel::textMatches(QStringLiteral("anything"), {}));
}
} // namespace
