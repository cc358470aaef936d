/*
 * Runs a ChatController without a window and checks what opening, leaving and outside changes do
 * to it. Chats and messages go into the shared managers first; a controller then reads them, and
 * the tests look at its properties, at the requests recorded by the HTTPS server and at the
 * signals of ChatManager. A chat is open from componentComplete() until the controller is
 * destroyed, so scopes in the tests decide when it is left. Requests and signals come through the
 * event loop, hence the waits before they are counted.
 */
#include "ChatController.h"
#include "ConversationFixture.h"

#include "EntityManagers/EntityManager.h"

#include <QSignalSpy>
#include <QTest>

namespace {

class ChatControllerTest : public ConversationTest {
protected:
    // Takes the steps a QML engine takes for an element: properties first, componentComplete()
    // last, so that the chat id is known when the chat opens. The caller owns the controller, and
    // dropping it leaves the chat.
    std::unique_ptr<ChatController> openChat(qint64 chatId) {
        auto chat = std::make_unique<ChatController>();
        chat->setChatId(chatId);
        chat->componentComplete();
        return chat;
    }

    // Members get the ids 1 to `members`, so the signed-in user 1 is among them. Callers may drop
    // the result and open the chat by id, because parseChat() keeps the chat in the manager.
    static ChatPtr groupWithMembers(qint64 id, int members) {
        QJsonArray list;
        for (int i = 1; i <= members; ++i) {
            list.append(QJsonObject{
                {"user", QJsonObject{{"id", i}, {"displayName", QStringLiteral("User %1").arg(i)}}}});
        }
        QJsonObject json = chatJson(id, "Group", true, 100);
        json.insert("members", list);
        return ChatManager::defaultManager().parseChat(json);
    }

    static ChatPtr directChatWith(qint64 id, const QJsonObject &other) {
        QJsonObject json = chatJson(id, "", false, 100);
        json.insert("members",
                    QJsonArray{QJsonObject{{"user", QJsonObject{{"id", 1}, {"displayName", "Alice Adler"}}}},
                               QJsonObject{{"user", other}}});
        return ChatManager::defaultManager().parseChat(json);
    }
};

TEST_F(ChatControllerTest, subTextCountsMembersOrTellsAboutTheOtherPerson) {
    groupWithMembers(21, 1);
    groupWithMembers(22, 12);
    directChatWith(23, QJsonObject{{"id", 5}, {"displayName", "Gone"}, {"status", "offline"}});
    directChatWith(24, QJsonObject{{"id", 6}, {"displayName", "Quiet"}});
    struct Case {
        qint64 chat;
        const char *locale;
        QString subText;
        bool composerHidden;
        bool hasMenu;
    };
    const Case cases[] = {
        {21, "en_US", "1 member", false, true},
        {22, "en_US", "12 members", false, true},
        {21, "de_DE", "1 Mitglied", false, true},
        {22, "de_DE", "12 Mitglieder", false, true},
        {23, "en_US", "deleted user", true, false},
        {23, "de_DE", "gelöschter Nutzer", true, false},
        {24, "en_US", "", false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.chat << " " << c.locale);
        // Set before the controller exists, so its texts are read in the language of the case.
        useLanguage(QString::fromLatin1(c.locale));
        const auto chat = openChat(c.chat);
        EXPECT_EQ(chat->subText(), c.subText);
        EXPECT_EQ(chat->composerHidden(), c.composerHidden);
        EXPECT_EQ(chat->hasMenu(), c.hasMenu);
    }
    useLanguage(QStringLiteral("en_US"));
    // 8:30 lies on the fixture's current day, so the text gives a time without a date; before
    // this, the same chat had an empty text.
    UserManager::defaultManager().getById(6)->setLastOnline(
        QDateTime(QDate(2025, 12, 15), QTime(8, 30)).toSecsSinceEpoch());
    EXPECT_EQ(openChat(24)->subText(), enTime("last online: 8:30_AM"));
}

TEST_F(ChatControllerTest, openingShowsTheDraftAndFetchesFromTheOldestStoredMessage) {
    storeChat(11);
    fetch(11, {messageJson(8, "newer", at(14, 10, 0)), messageJson(7, "older", at(14, 9, 0))});
    store.setMessageDraft(11, QStringLiteral("half a thought"));
    const auto before = server->received().size();

    const auto chat = openChat(11);
    EXPECT_EQ(chat->composer()->text(), QStringLiteral("half a thought"));
    EXPECT_EQ(EntityManager::defaultManager().openChatId(), 11);
    // Two messages of one day and one row for the day; two messages on two days make 4 rows in a
    // later test.
    EXPECT_EQ(chat->messages()->rowCount(), 3);
    ASSERT_TRUE(QTest::qWaitFor([&] { return server->received().size() == before + 1; }, 5000));
    const auto sent = sentOf(server->received().back());
    EXPECT_NE(std::find(sent.query.begin(), sent.query.end(),
                        std::pair(QStringLiteral("newerThanID"), QStringLiteral("7"))),
              sent.query.end());
}

TEST_F(ChatControllerTest, leavingStoresTheDraftAndTellsTheChatListOnTheNextTurn) {
    storeChat(11);
    QSignalSpy chatsChanged(&ChatManager::defaultManager(), &ChatManager::chatsChanged);
    {
        // The end of this block destroys the controller, which stores the draft with its blanks
        // untrimmed.
        const auto chat = openChat(11);
        chat->composer()->setText(QStringLiteral("  unsent words "));
    }
    EXPECT_EQ(store.getMessageDraft(11), QStringLiteral("  unsent words "));
    EXPECT_FALSE(EntityManager::defaultManager().openChatId().has_value());
    // The signal is not sent while the controller is being destroyed, so it cannot be there until
    // the event loop runs.
    EXPECT_EQ(chatsChanged.count(), 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return chatsChanged.count() == 1; }, 2000));
    EXPECT_EQ(chatsChanged.at(0).at(0).value<QList<qint64>>(), (QList<qint64>{11}));

    // Leaving with an empty field removes the draft; leaving unchanged tells nobody.
    { openChat(11)->composer()->setText(QString()); }
    EXPECT_EQ(store.getMessageDraft(11), QString());
    { openChat(11); }
    // A wrong signal can only be ruled out by waiting a while; the two counted ones come from
    // storing the draft and removing it.
    QTest::qWait(50);
    EXPECT_EQ(chatsChanged.count(), 2);
}

TEST_F(ChatControllerTest, aChatWithoutIdFetchesAndMarksNothing) {
    const auto chat = openChat(0);
    NotifierManager::defaultManager().notifyListeners(NotifierEvent::chatsUpdated);
    NotifierManager::defaultManager().notifyListeners(NotifierEvent::chatMessagesUpdated);
    QTest::qWait(50);
    EXPECT_TRUE(server->received().empty());
    EXPECT_EQ(chat->messages()->rowCount(), 0);
    EXPECT_FALSE(chat->hasMenu());
}

TEST_F(ChatControllerTest, aNewerLastMessageOfTheChatFetchesWhatIsNewer) {
    storeChat(11);
    fetch(11, {messageJson(7, "known", at(14, 9, 0))});
    const auto chat = openChat(11);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !server->received().empty(); }, 5000));
    // The request is counted on arrival; the pause lets its answer be dealt with before the next
    // count starts.
    QTest::qWait(50);
    const auto before = server->received().size();

    QJsonObject moved = chatJson(11, "Team", true, 300);
    moved.insert("lastMessage", messageJson(9, "new", at(15, 9, 0)));
    moved.insert("lastMessageTimestamp", at(15, 9, 0));
    ChatManager::defaultManager().parseChat(moved);
    // Must be in place before publishChanges(), which sets off the fetch: the chat now names 9 as
    // its last message while the newest stored one is 7.
    server->setAnswer(messagesAnswer({messageJson(9, "new", at(15, 9, 0))}));
    ChatManager::defaultManager().publishChanges();
    ASSERT_TRUE(QTest::qWaitFor([&] { return server->received().size() == before + 1; }, 5000));
    const auto sent = sentOf(server->received().back());
    EXPECT_NE(std::find(sent.query.begin(), sent.query.end(),
                        std::pair(QStringLiteral("newerThanID"), QStringLiteral("7"))),
              sent.query.end());

    // Once the newest message is shown, the same state fetches nothing more.
    ASSERT_TRUE(QTest::qWaitFor([&] { return chat->messages()->rowCount() == 4; }, 5000));
    ChatManager::defaultManager().publishChanges();
    QTest::qWait(100);
    EXPECT_EQ(server->received().size(), before + 1);
}

} // namespace
