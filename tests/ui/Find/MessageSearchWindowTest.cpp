/*
 * Drives message search in the real window by key presses, then checks the result rows and where
 * the conversation ends up. SetUp signs in and has the service add messages through its test hook.
 * The window tests open the search, type a word, wait for a row, press Enter and compare the
 * list's highlighted id with an id held by the managers. The window reacts over time, so a step
 * that depends on an earlier one is held back by waitFor. The last test uses no fixture and checks
 * the query building and text matching of MessageSearchModel directly.
 */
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
        // The option is added before the base SetUp. The posts below come after sign-in because
        // they need the chat's id and the signed-in user's own id.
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
        // The hook takes its values as text, so the ids are converted and the counts are passed as
        // strings.
        const auto post = [&](const char *count, const char *text) {
            const auto answer = hooks.hook("messages", {{"conversationID", std::to_string(chatId)},
                                                        {"senderID", own},
                                                        {"count", count},
                                                        {"text", text}});
            ASSERT_EQ(answer.code(), 0);
        };
        // Order sets the distance: 7,999 older fillers, the one message with the word, then 2,000
        // newer fillers, which makes 10,000 and puts the word at place 2,001 counted from the
        // newest.
        post("7999", "filler words of the day");
        post("1", "the suspension bridge plans are ready");
        post("2000", "filler words of the day");
    }

    // Goes to the chat through the quick switcher, as a user would, and returns once more than 10
    // messages are in its list, so that a search starts from a loaded conversation.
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
        // An item that is missing and one that is hidden both count as not shown, so the same
        // helper serves to wait for opening and for closing.
        QQuickItem *item = find(objectName);
        return item && item->isVisible();
    }

    // Filled by SetUp; 0 stands for a chat that was not found.
    qint64 chatId = 0;
};

// Enter has two roles here. With no result it searches on into older messages; with a result it
// opens the conversation at that message. The word is typed in capitals while the message has it
// in small letters, so the match must also ignore case.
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
    // Zero rows at this point prove that the later hit came from the search through older messages
    // and not from what was already loaded.
    EXPECT_EQ(results->property("count").toInt(), 0);
    QTest::keyClick(window(), Qt::Key_Return);
    ASSERT_TRUE(waitFor([&] { return results->property("count").toInt() == 1; }, 120000));

    // Looked up only after the result has appeared: before that the message is not in the store
    // and this would give a null pointer. The comparison is case-sensitive, so it uses the small
    // letters of the posted text.
    const MessagePtr wanted = [this] {
        for (const MessagePtr &message : MessageManager::defaultManager().getAllMessagesOrdered(chatId))
            if (message->text().contains(QStringLiteral("bridge")))
                return message;
        return MessagePtr();
    }();
    ASSERT_TRUE(wanted);
    // The row found is used without a null check; the wait for a count of 1 above is what makes a
    // row available.
    const QString date =
        findWhere(results,
                  [](QQuickItem *item) { return item->objectName() == QStringLiteral("messageSearchDate"); })
            ->property("text")
            .toString();
    EXPECT_FALSE(date.isEmpty()) << "every result shows when it was sent";

    QTest::keyClick(window(), Qt::Key_Return);
    // The search must be gone before the conversation is examined, since closing it and scrolling
    // both take time after the key press.
    ASSERT_TRUE(waitFor([this] { return !shown("messageSearchField"); }));
    // The marked row is inside the visible part of the conversation.
    QQuickItem *list = find("messageList");
    // The mark is looked up afresh in each round, because a list creates and drops its rows while
    // it scrolls.
    ASSERT_TRUE(waitFor([&] {
        QQuickItem *mark = findWhere(list, [](QQuickItem *item) {
            return item->objectName() == QStringLiteral("foundMessageMark") && item->isVisible();
        });
        if (!mark)
            return false;
        // Both rectangles are brought into scene coordinates so that they can be compared.
        // Touching the visible area with a part of the row is enough.
        const QRectF shown = list->mapRectToScene(QRectF(0, 0, list->width(), list->height()));
        const QRectF row = mark->mapRectToScene(QRectF(0, 0, mark->width(), mark->height()));
        return shown.intersects(row);
    }));
    // Numbers in QML are doubles, so the id is compared as one; whole numbers up to 2^53 stay
    // exact.
    EXPECT_EQ(list->property("highlightedMessageId").toDouble(), double(wanted->id()));
}

// Posts a message with a rare word, loads it by opening its chat, moves to another chat and
// searches from there, so that Enter has to change the page as well as scroll.
TEST_F(MessageSearchWindowTest, controlShiftFFindsAcrossChatsNamesTheChatAndOpensItAtTheMessage) {
    // A message of the product team, loaded at sign-in with that chat's last messages or not: the
    // search over all chats finds it from the chat list and opens its chat.
    qint64 productTeam = 0;
    for (const ChatPtr &chat : ChatManager::defaultManager().updateOrderedEntities()) {
        if (chat->name() == QStringLiteral("Product Team"))
            productTeam = chat->id();
    }
    ASSERT_NE(productTeam, 0);
    ServiceClient hooks(*service);
    ASSERT_EQ(hooks
                  .hook("messages", {{"conversationID", std::to_string(productTeam)},
                                     {"senderID", std::to_string(UserManager::defaultManager().ownUserId())},
                                     {"count", "1"},
                                     {"text", "the kayak trip is on Saturday"}})
                  .code(),
              0);
    // Open the product team once, so that the message is loaded.
    QTest::keyClick(window(), Qt::Key_K, Qt::ControlModifier);
    ASSERT_TRUE(waitFor([this] { return shown("quickSwitcherField"); }));
    for (const char letter : QByteArray("product"))
        if (letter)
            QTest::keyClick(window(), letter);
    QTest::keyClick(window(), Qt::Key_Return);
    // The size is tested first because first() must not be called on an empty list. The new
    // message is expected in front: the manager's order starts with the newest.
    ASSERT_TRUE(waitFor([&] {
        return MessageManager::defaultManager().getAllMessagesOrdered(productTeam).size() > 0 &&
               MessageManager::defaultManager()
                   .getAllMessagesOrdered(productTeam)
                   .first()
                   ->text()
                   .contains("kayak");
    }));
    // Then another chat: the search starts from there.
    openLunchCrew();

    QTest::keyClick(window(), Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_TRUE(waitFor([this] { return shown("messageSearchField"); }));
    for (const char letter : QByteArray("kayak"))
        if (letter)
            QTest::keyClick(window(), letter);
    QQuickItem *results = find("messageSearchList");
    // No Enter is needed before this row appears, unlike in the test above: the message is already
    // loaded, so typing alone finds it.
    ASSERT_TRUE(waitFor([&] { return results->property("count").toInt() == 1; }));
    const QString dateLine =
        findWhere(results,
                  [](QQuickItem *item) { return item->objectName() == QStringLiteral("messageSearchDate"); })
            ->property("text")
            .toString();
    // In a search over all chats the date line begins with the chat's name. Only that start is
    // compared, as the rest depends on when the test runs.
    EXPECT_TRUE(dateLine.startsWith(QStringLiteral("Product Team · "))) << dateLine.toStdString();

    QTest::keyClick(window(), Qt::Key_Return);
    // Asks for the page on top of the stack, because the chat left behind can still exist below
    // it.
    ASSERT_TRUE(waitFor([&] {
        QQuickItem *stack = find("pageStack");
        auto *page = stack->property("currentItem").value<QQuickItem *>();
        return page && page->objectName() == QStringLiteral("chatView") &&
               qint64(page->property("chatId").toDouble()) == productTeam;
    }));
    const double kayak =
        double(MessageManager::defaultManager().getAllMessagesOrdered(productTeam).first()->id());
    EXPECT_TRUE(waitFor([&] {
        QQuickItem *stack = find("pageStack");
        auto *page = stack->property("currentItem").value<QQuickItem *>();
        // The search for the list starts at the top page and not at the window: the chat
        // underneath may have a list with the same object name.
        QQuickItem *list = findWhere(
            page, [](QQuickItem *item) { return item->objectName() == QStringLiteral("messageList"); });
        return list && list->property("highlightedMessageId").toDouble() == kayak;
    }));
}

// Covers a chat of which only the last message is known, because its conversation was never
// opened.
TEST_F(MessageSearchWindowTest, inAllChatsAChatNotOpenedYetIsFoundByItsLastMessageAndOpensAtIt) {
    ChatPtr productTeam;
    for (const ChatPtr &chat : ChatManager::defaultManager().updateOrderedEntities()) {
        if (chat->name() == QStringLiteral("Product Team"))
            productTeam = chat;
    }
    ASSERT_TRUE(productTeam && productTeam->lastMessage());
    // Without this precondition the hit could come from loaded messages, and the test would no
    // longer show that the last message alone is enough.
    ASSERT_TRUE(MessageManager::defaultManager().getAllMessagesOrdered(productTeam->id()).isEmpty());
    // Its longest word finds it.
    QString word;
    // Takes the longest part made of letters only, the first one if several are equally long. In
    // "the kayak trip" that is "kayak" with 5 letters. A part with punctuation attached is passed
    // over, and an empty part never wins because 0 > 0 is false.
    for (const QString &part : productTeam->lastMessage()->text().split(QLatin1Char(' ')))
        if (part.size() > word.size() &&
            std::all_of(part.begin(), part.end(), [](QChar c) { return c.isLetter(); }))
            word = part;
    ASSERT_GE(word.size(), 3);

    QTest::keyClick(window(), Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_TRUE(waitFor([this] { return shown("messageSearchField"); }));
    // Keys are sent as Latin-1 characters; toLatin1() gives 0 for a letter outside that range.
    for (const QChar letter : word)
        QTest::keyClick(window(), letter.toLatin1());
    QQuickItem *results = find("messageSearchList");
    // Other messages may hold the same word, so more than one row is allowed. What matters is the
    // current row, the one Enter opens, and its chat is checked before the key is pressed.
    ASSERT_TRUE(waitFor([&] { return results->property("count").toInt() >= 1; }));
    QQuickItem *current = results->property("currentItem").value<QQuickItem *>();
    ASSERT_TRUE(current);
    ASSERT_EQ(current->property("chatId").toDouble(), double(productTeam->id()));
    QTest::keyClick(window(), Qt::Key_Return);
    EXPECT_TRUE(waitFor([&] {
        auto *page = find("pageStack")->property("currentItem").value<QQuickItem *>();
        QQuickItem *list = page ? findWhere(page,
                                            [](QQuickItem *item) {
                                                return item->objectName() == QStringLiteral("messageList");
                                            })
                                : nullptr;
        return list &&
               list->property("highlightedMessageId").toDouble() == double(productTeam->lastMessage()->id());
    }));
}

// Each word becomes a quoted term followed by a star, and a typed quote is doubled inside its
// term. So the word "hi with its leading quote turns into an opening quote, two quotes, hi, a
// closing quote and the star. Blank input gives an empty query.
TEST(MessageSearchQueryTest, everyWordIsARequiredPrefixAndQuotesCannotBreakTheQuery) {
    EXPECT_EQ(MessageSearchModel::indexQuery(QStringLiteral("  bridge plans ")),
              QStringLiteral("\"bridge\"* \"plans\"*"));
    EXPECT_EQ(MessageSearchModel::indexQuery(QStringLiteral("say \"hi")),
              QStringLiteral("\"say\"* \"\"\"hi\"*"));
    EXPECT_EQ(MessageSearchModel::indexQuery(QStringLiteral("   ")), QString());
    // Pasted text searches its first words only.
    QStringList twelveTerms;
    for (int term = 0; term < 12; ++term)
        twelveTerms.append(QStringLiteral("\"word\"*"));
    // The input has 100,000 words, or 500,000 characters, and still yields 12 terms, which keeps
    // the query short whatever is pasted.
    EXPECT_EQ(MessageSearchModel::indexQuery(QStringLiteral("word ").repeated(100000)),
              twelveTerms.join(' '));
    // The words are given in small letters without accents, and the text is matched regardless of
    // both. Every word must occur: "Café at ten" lacks "noon" and fails. An empty word list
    // matches nothing.
    const QStringList words{QStringLiteral("cafe"), QStringLiteral("noon")};
    EXPECT_TRUE(MessageSearchModel::textMatches(QStringLiteral("Café at NOON"), words));
    EXPECT_FALSE(MessageSearchModel::textMatches(QStringLiteral("Café at ten"), words));
    EXPECT_FALSE(MessageSearchModel::textMatches(QStringLiteral("anything"), {}));
}
} // namespace
