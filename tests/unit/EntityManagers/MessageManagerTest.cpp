/*
 * Drives the message store against a local HTTPS service and checks the requests it sends, what it
 * keeps from the answers and whom it tells about changes. A test usually sets an answer, awaits
 * fetchMessages and then reads the ordered messages, the reactions or the reply counts. Replies
 * take a separate path from ordinary messages: they are held under the message they answer and do
 * not appear in the chat's list. Changes are watched on two channels, the event bus and the
 * messagesChanged signal, and a listener has to be created after the preparing fetch if that fetch
 * is not to be recorded.
 */
#include "ChatStoresFixture.h"

#include "EntityManagers/ChatManager.h"
#include "EntityManagers/MessageManager.h"

#include <QSignalSpy>
#include <algorithm>

namespace {

class MessageManagerTest : public ChatStoresTest {
protected:
    MessageManager &messages = MessageManager::defaultManager();

    // Ids in the store's own order, so an equality check covers the sorting as well as the
    // content.
    QList<qint64> orderedIds(qint64 chatId) {
        QList<qint64> ids;
        for (const MessagePtr &message : messages.getAllMessagesOrdered(chatId)) {
            ids.append(message->id());
        }
        return ids;
    }

    // The map keeps insertion order, so the keys come out as the replies arrived, not sorted by
    // id.
    QList<qint64> reactionIds(qint64 messageId) { return messages.getReactions(messageId).keys(); }

    // Fetches with the default arguments, that is as a first page; tests of increments call
    // fetchMessages themselves. The ASSERT needs a void function and leaves only this helper, so
    // the calling test runs on after a failure.
    void fetchAnswer(const std::string &answer, qint64 chatId = 11) {
        server->setAnswer(answer);
        ASSERT_TRUE(awaitTask(messages.fetchMessages(chatId)).success());
    }
};

// The expected list is compared as a sequence, so the order of the parameters is fixed here along
// with their values.
TEST_F(MessageManagerTest, FirstPageAsksForTheNewestTwenty) {
    server->setAnswer(answerWith(R"("messages":[])"));
    awaitTask(messages.fetchMessages(11));
    const auto sent = onlyReceived();
    EXPECT_EQ(sent.method, "GET");
    EXPECT_EQ(sent.path, "/v3/conversations/11/messages");
    EXPECT_EQ(sentParams(sent), (SentParams{{"orderByMessageDate", "1"},
                                            {"includeUsersLastOnline", "1"},
                                            {"limit", "20"},
                                            {"markupMode", "none"}}));
}

TEST_F(MessageManagerTest, OlderPageAsksBeforeTheGivenMessage) {
    server->setAnswer(answerWith(R"("messages":[])"));
    // The two empty arguments are the newer-than bounds. Id and time of the oldest known message
    // follow, and the limit still applies as on a first page.
    awaitTask(messages.fetchMessages(11, {}, {}, 812, QStringLiteral("1765790000")));
    EXPECT_EQ(sentParams(onlyReceived()), (SentParams{{"orderByMessageDate", "1"},
                                                      {"includeUsersLastOnline", "1"},
                                                      {"olderThanTimestamp", "1765790000"},
                                                      {"olderThanID", "812"},
                                                      {"limit", "20"},
                                                      {"markupMode", "none"}}));
}

TEST_F(MessageManagerTest, NewerRequestAsksForRepliesAndDeletionsWithoutLimit) {
    server->setAnswer(answerWith(R"("messages":[])"));
    // An increment has to bring everything since message 1009, hence no limit. Deletions and
    // replies are requested explicitly so that held messages can be removed and reactions updated.
    awaitTask(messages.fetchMessages(11, 1009, QStringLiteral("1765790600")));
    EXPECT_EQ(sentParams(onlyReceived()), (SentParams{{"orderByMessageDate", "1"},
                                                      {"includeUsersLastOnline", "1"},
                                                      {"newerThanTimestamp", "1765790600"},
                                                      {"newerThanID", "1009"},
                                                      {"includeReplies", "1"},
                                                      {"includeDeleted", "1"},
                                                      {"markupMode", "none"}}));
}

TEST_F(MessageManagerTest, FetchStoresMessagesRepliesAndLastOnlineTimes) {
    // Parsed before the fetch and kept, so the checks below see the last-online times written into
    // these same user objects.
    const UserPtr bruno = UserManager::defaultManager().parseUser(
        fixtureElement(QStringLiteral("users.json"), QStringLiteral("users"), 2));
    const UserPtr clara = UserManager::defaultManager().parseUser(
        fixtureElement(QStringLiteral("users.json"), QStringLiteral("users"), 3));
    ASSERT_TRUE(bruno && clara);
    // Copied before the fetch, because the user object itself may be changed by it.
    const auto claraLastOnline = clara->lastOnline();
    // Listening for chatsUpdated too makes the single entry expected below prove that this fetch
    // does not publish it.
    PublishedEvents events({NotifierEvent::chatMessagesUpdated, NotifierEvent::chatsUpdated});

    fetchAnswer(fixtureText(QStringLiteral("messages.json")));

    // 1008 is deleted, 1002 is a reply; 1009 has no send time and comes last.
    EXPECT_EQ(orderedIds(11), (QList<qint64>{1007, 1006, 1005, 1004, 1003, 1001, 1009}));
    EXPECT_EQ(reactionIds(1001), (QList<qint64>{1002}));
    // The quoted message 990 is reached through 1001 only; it is not an entry of the chat's list
    // above.
    EXPECT_EQ(messages.getMessage(11, 1001)->quotedMessage()->id(), 990);
    EXPECT_EQ(bruno->lastOnline(), QDateTime::fromSecsSinceEpoch(1765799900, Qt::LocalTime));
    EXPECT_EQ(clara->lastOnline(), claraLastOnline); // null leaves the time alone
    EXPECT_EQ(events.published(), (std::vector<NotifierEvent>{NotifierEvent::chatMessagesUpdated}));
}

TEST_F(MessageManagerTest, UnreadableMessagesAreSkippedAndTheOthersStored) {
    fetchAnswer(fixtureText(QStringLiteral("messages_malformed.json")));
    QList<qint64> ids = orderedIds(11);
    // Sorted because this test is about which messages survive, not about their order.
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids, (QList<qint64>{1101, 1102, 1103, 1104, 1105}));
}

TEST_F(MessageManagerTest, AMalformedLastOnlineEntryStopsOnlyThatUpdate) {
    const UserPtr bruno = UserManager::defaultManager().parseUser(
        fixtureElement(QStringLiteral("users.json"), QStringLiteral("users"), 2));
    // User 3 has a string where a number belongs. The valid entry of user 2 is still applied, and
    // the messages in the same answer are stored.
    fetchAnswer(answerWith(R"("usersLastOnline":{"2":1765799900,"3":"yesterday"},)"
                           R"("messages":[{"id":5,"text":"a","sentTimestamp":100}])"));
    EXPECT_EQ(bruno->lastOnline(), QDateTime::fromSecsSinceEpoch(1765799900, Qt::LocalTime));
    EXPECT_EQ(orderedIds(11), (QList<qint64>{5}));
}

TEST_F(MessageManagerTest, AFailedFetchChangesNothing) {
    fetchAnswer(answerWith(R"("messages":[{"id":5,"text":"a","sentTimestamp":100}])"));
    // Message 6 is well formed, so it is the status code alone that must keep it out of the store.
    server->setAnswer(R"({"status":{"code":9001},"messages":[{"id":6,"text":"b","sentTimestamp":200}]})");
    // Created after the successful fetch, whose own event would otherwise be in the list.
    PublishedEvents events({NotifierEvent::chatMessagesUpdated});

    EXPECT_EQ(awaitTask(messages.fetchMessages(11)).errorCode(), 9001);

    EXPECT_EQ(orderedIds(11), (QList<qint64>{5}));
    EXPECT_TRUE(events.published().empty());
}

TEST_F(MessageManagerTest, DeletionsRemoveMessagesAndReactions) {
    // 812 and 813 are ordinary messages; 900 and 901 name 812 in replyToID and so become its
    // reactions.
    fetchAnswer(answerWith(R"("messages":[{"id":812,"text":"a","sentTimestamp":100},)"
                           R"({"id":813,"text":"b","sentTimestamp":110},)"
                           R"({"id":900,"text":"👍","sentTimestamp":120,"replyToID":812},)"
                           R"({"id":901,"text":"🎉","sentTimestamp":130,"replyToID":812}])"));
    ASSERT_EQ(orderedIds(11), (QList<qint64>{813, 812}));
    ASSERT_EQ(reactionIds(812), (QList<qint64>{900, 901}));

    // Both deletions use the same status, and replyToID decides where they act: 813 leaves the
    // chat's list, 900 leaves the reactions of 812.
    fetchAnswer(answerWith(R"("messages":[{"id":813,"status":"deleted","sentTimestamp":110},)"
                           R"({"id":900,"status":"deleted","sentTimestamp":120,"replyToID":812}])"));

    EXPECT_EQ(orderedIds(11), (QList<qint64>{812}));
    EXPECT_EQ(reactionIds(812), (QList<qint64>{901}));
    EXPECT_EQ(messages.getMessage(11, 813), nullptr);
}

TEST_F(MessageManagerTest, ReactionsKeepTheOrderTheyArrivedIn) {
    // The ids 930, 920, 940 are in neither ascending nor descending order, so a sorted result
    // could not pass.
    fetchAnswer(answerWith(R"("messages":[{"id":812,"text":"a","sentTimestamp":100,"replies":[)"
                           R"({"id":930,"text":"👍","replyToID":812},{"id":920,"text":"🎉","replyToID":812},)"
                           R"({"id":940,"text":"👍","replyToID":812}]}])"));
    EXPECT_EQ(reactionIds(812), (QList<qint64>{930, 920, 940}));
    QStringList texts;
    for (const MessagePtr &reply : messages.getReactions(812).values()) {
        texts.append(reply->text());
    }
    // Reactions are keyed by id, so two with the same text stay two entries.
    EXPECT_EQ(texts, (QStringList{QStringLiteral("👍"), QStringLiteral("🎉"), QStringLiteral("👍")}));
    // An unknown message id gives an empty map, so callers need no check beforehand.
    EXPECT_TRUE(messages.getReactions(555).isEmpty());
}

TEST_F(MessageManagerTest, NewerMessagesMoveTheChatsLastMessageForward) {
    // The chat must be known before the fetch, with its last message 901 at time 100 as the mark
    // to move forward from.
    const ChatPtr chat = ChatManager::defaultManager().parseChat(parseJsonObject(
        R"({"id":11,"type":2,"chatSortTimestamp":100,"lastMessage":{"id":901,"text":"a","sentTimestamp":100}})"));
    ASSERT_TRUE(chat);
    PublishedEvents events({NotifierEvent::chatsUpdated});

    // 904 has the highest time, 400, but is a reply and must not count; 900 at time 50 is older
    // than the mark. That leaves 903 and 902 to be applied.
    fetchAnswer(answerWith(R"("messages":[{"id":903,"text":"c","sentTimestamp":300},)"
                           R"({"id":902,"text":"b","sentTimestamp":200},)"
                           R"({"id":904,"text":"👍","sentTimestamp":400,"replyToID":903},)"
                           R"({"id":900,"text":"old","sentTimestamp":50}])"));

    // Every newer message is applied in answer order: the last one applied wins, the sort time
    // keeps the newest.
    ASSERT_TRUE(chat->lastMessage());
    EXPECT_EQ(chat->lastMessage()->id(), 902);
    EXPECT_EQ(chat->sortTimestamp(), 300);
    // The chat object is changed in place without a chatsUpdated event.
    EXPECT_TRUE(events.published().empty());
}

struct OrderCase {
    // Also becomes the suffix of the test's name, where GoogleTest accepts only letters, digits
    // and underscores, and no duplicates.
    const char *name;
    std::vector<std::pair<qint64, std::optional<qint64>>> messages; // id and send time
    QList<qint64> expected;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// OrderCase; without it a failing case would not be printed by its name.
void PrintTo(const OrderCase &c, std::ostream *os) {
    *os << c.name;
}

// WithParamInterface adds only the parameter, because the fixture already derives from the
// GoogleTest base class.
class MessageOrder : public MessageManagerTest, public ::testing::WithParamInterface<OrderCase> {};

TEST_P(MessageOrder, NewestFirstThenByIdWithoutTimesLast) {
    const OrderCase &c = GetParam();
    QJsonArray list;
    for (const auto &[id, sent] : c.messages) {
        QJsonObject message{{QStringLiteral("id"), id}, {QStringLiteral("text"), QStringLiteral("x")}};
        // A missing time is sent as an explicit null, not by leaving out the key.
        message.insert(QStringLiteral("sentTimestamp"), sent ? QJsonValue(*sent) : QJsonValue());
        list.append(message);
    }
    const QJsonObject answer{{QStringLiteral("status"), QJsonObject{{QStringLiteral("code"), 0}}},
                             {QStringLiteral("messages"), list}};
    fetchAnswer(QJsonDocument(answer).toJson(QJsonDocument::Compact).toStdString());
    EXPECT_EQ(orderedIds(11), c.expected);
}

// Time decides first, then the id, both descending, and messages without a time follow all others.
// In WithoutTimeLast, 1 at time 10 precedes 3 and 2, which have no time and fall back to the id.
INSTANTIATE_TEST_SUITE_P(
    Table, MessageOrder,
    ::testing::Values(
        OrderCase{"EqualTimesHigherIdFirst", {{5, 100}, {6, 100}, {4, 90}}, {6, 5, 4}},
        OrderCase{"NewerTimeBeatsHigherId", {{9, 100}, {3, 200}}, {3, 9}},
        OrderCase{"WithoutTimeLast", {{2, std::nullopt}, {1, 10}, {3, std::nullopt}}, {1, 3, 2}},
        OrderCase{
            "NoTimesByIdDescending", {{4, std::nullopt}, {8, std::nullopt}, {6, std::nullopt}}, {8, 6, 4}}),
    [](const auto &info) { return std::string(info.param.name); });

// A list handed out earlier must stay what it was: callers keep it across later fetches, which
// may grow (and so move) the store's tables.
TEST_F(MessageManagerTest, OrderedListsAndReactionsAreCopiesThatOutliveLaterFetches) {
    fetchAnswer(answerWith(R"("messages":[{"id":5,"text":"a","sentTimestamp":100,)"
                           R"("replies":[{"id":50,"text":"x","replyToID":5}]}])"));
    QList<MessagePtr> held = messages.getAllMessagesOrdered(11);
    const InsertionOrderedMap<MessagePtr> heldReactions = messages.getReactions(5);
    // Changes only the held copy. Message 7 must not show up in the store, and it shifts message 5
    // to index 1.
    held.prepend(std::make_shared<Message>(parseJsonObject(R"({"id":7,"text":"local"})")));
    EXPECT_EQ(orderedIds(11), (QList<qint64>{5})) << "changing a copy changed the store";

    // 300 further chats make the store's tables grow, so a held list that still pointed into them
    // would show it in the checks below.
    for (qint64 chat = 100; chat < 400; ++chat) {
        fetchAnswer(answerWith(R"("messages":[{"id":6,"text":"b","sentTimestamp":200,)"
                               R"("replies":[{"id":60,"text":"y","replyToID":6}]}])"),
                    chat);
    }
    ASSERT_EQ(held.size(), 2);
    EXPECT_EQ(held.at(1)->text(), QStringLiteral("a"));
    EXPECT_EQ(heldReactions.keys(), (QList<qint64>{50}));
    EXPECT_TRUE(messages.getReactions(4711).isEmpty());
}

TEST_F(MessageManagerTest, AFetchNamesTheMessagesItChangedInTheirChat) {
    fetchAnswer(answerWith(R"("messages":[{"id":5,"text":"a","sentTimestamp":100},)"
                           R"({"id":6,"text":"b","sentTimestamp":110}])"));
    // Attached after the preparing fetch, so the count of 1 belongs to the increment alone.
    QSignalSpy changed(&messages, &MessageManager::messagesChanged);
    // The escaped pair in message 9 is one emoji, decoded by the JSON parser since the raw string
    // leaves the backslashes alone.
    server->setAnswer(answerWith(R"("messages":[{"id":6,"status":"deleted"},)"
                                 R"({"id":8,"text":"new","sentTimestamp":120},)"
                                 R"({"id":9,"text":"\ud83d\udc4d","replyToID":5}])"));
    ASSERT_TRUE(awaitTask(messages.fetchMessages(11, 5, QStringLiteral("100"))).success());

    // One signal covers the whole fetch, carrying the chat id and the list of changed ids, not one
    // signal per message.
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.at(0).at(0).toLongLong(), 11);
    auto ids = changed.at(0).at(1).value<QList<qint64>>();
    // The order of the ids within the signal is not part of what is checked. A reaction is
    // reported by the message it belongs to, so 9 itself is absent.
    std::sort(ids.begin(), ids.end());
    // 6 was deleted, 8 is new, and 5 got a reaction.
    EXPECT_EQ(ids, (QList<qint64>{5, 6, 8}));
    EXPECT_EQ(orderedIds(11), (QList<qint64>{8, 5}));
}

TEST_F(MessageManagerTest, ASentMessageIsStoredAndAnnouncedAtOnce) {
    fetchAnswer(answerWith(R"("messages":[{"id":5,"text":"a","sentTimestamp":100}])"));
    QSignalSpy changed(&messages, &MessageManager::messagesChanged);
    PublishedEvents events({NotifierEvent::chatMessagesUpdated});

    // Nothing is awaited here: the message is in the store and the signal has been emitted by the
    // time the call returns.
    messages.storeSentMessage(11, parseJsonObject(R"({"id":7,"text":"mine","sentTimestamp":150})"));

    EXPECT_EQ(orderedIds(11), (QList<qint64>{7, 5}));
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.at(0).at(1).value<QList<qint64>>(), (QList<qint64>{7}));
    // Only the rows follow; the screen's own update rules are not triggered by its own post.
    EXPECT_TRUE(events.published().empty());
}

TEST_F(MessageManagerTest, GetMessageNeedsAKnownChatAndId) {
    // The message has no send time and is still stored and found.
    fetchAnswer(answerWith(R"("messages":[{"id":5,"text":"a"}])"));
    EXPECT_TRUE(messages.getMessage(11, 5));
    EXPECT_EQ(messages.getMessage(11, std::nullopt), nullptr);
    EXPECT_EQ(messages.getMessage(11, 6), nullptr);
    // The id exists, but in chat 11; the lookup does not search other chats.
    EXPECT_EQ(messages.getMessage(12, 5), nullptr);
}

TEST_F(MessageManagerTest, DraftsKeepOnlyNonEmptyTextsAndOutliveClearing) {
    // QString treats null and empty as equal in a comparison, so this holds for either way of
    // saying that there is no draft.
    EXPECT_EQ(messages.getMessageDraft(11), QString());
    messages.setMessageDraft(11, QStringLiteral("half a thought"));
    messages.setMessageDraft(12, QStringLiteral("to remove"));
    // An empty text and, for chat 13, a missing one both remove the draft set just before.
    messages.setMessageDraft(12, QStringLiteral(""));
    messages.setMessageDraft(13, QStringLiteral("also to remove"));
    messages.setMessageDraft(13, std::nullopt);
    fetchAnswer(answerWith(R"("messages":[{"id":5,"text":"a"}])"));

    // Drops the fetched messages but leaves what the user has typed; clearDrafts is the call that
    // removes drafts.
    messages.clearAll();

    EXPECT_TRUE(messages.getAllMessagesOrdered(11).isEmpty());
    EXPECT_EQ(messages.getMessage(11, 5), nullptr);
    EXPECT_EQ(messages.getMessageDraft(11), QStringLiteral("half a thought"));
    EXPECT_EQ(messages.getMessageDraft(12), QString());
    EXPECT_EQ(messages.getMessageDraft(13), QString());
}

// Drafts read back at start fill in what this run has not touched; a draft changed or emptied in
// this run stays as it is now, and sign-out forgets them all.
TEST_F(MessageManagerTest, RestoredDraftsYieldToThoseSetInThisRun) {
    messages.setDraft(11, QStringLiteral("newer"), std::nullopt);
    messages.setDraft(12, QStringLiteral("gone"), std::nullopt);
    // Emptying must leave a trace in the store: if chat 12 merely looked untouched, the stale text
    // would come back on restoring.
    messages.setDraft(12, QString(), std::nullopt);
    const QList<qint64> restored = messages.restoreDrafts({{11, QStringLiteral("older"), std::nullopt},
                                                           {12, QStringLiteral("stale"), std::nullopt},
                                                           {13, QStringLiteral("kept"), 7},
                                                           {14, QString(), std::nullopt}});
    // The result names only the chats whose draft was really taken over. 11 and 12 were touched in
    // this run, and 14 brings an empty text.
    EXPECT_EQ(restored, QList<qint64>{13});
    EXPECT_EQ(messages.getMessageDraft(11), QStringLiteral("newer"));
    EXPECT_EQ(messages.getMessageDraft(12), QString());
    EXPECT_EQ(messages.getMessageDraft(13), QStringLiteral("kept"));
    EXPECT_EQ(messages.getDraftQuote(13), 7);

    // Removes the quote together with the text.
    messages.clearDrafts();
    EXPECT_EQ(messages.getMessageDraft(13), QString());
    EXPECT_EQ(messages.getDraftQuote(13), std::nullopt);
}

TEST_F(MessageManagerTest, PostingTextOnlyLeavesOutQuoteAndReplyOfZero) {
    PublishedEvents events({NotifierEvent::chatMessagesUpdated});
    EXPECT_TRUE(awaitTask(messages.postMessage(11, QStringLiteral("Hi & bye"), {}, {}, 0, 0)).success());
    const auto sent = onlyReceived();
    EXPECT_EQ(sent.method, "POST");
    EXPECT_EQ(sent.path, "/v3/conversations/11/messages");
    // Compared undecoded, because sentParams would hide how the space and the ampersand are
    // encoded. A quote and reply id of 0 mean none and send no parameter.
    EXPECT_EQ(sent.body, "text=Hi+%26+bye&markupMode=none&");
    EXPECT_TRUE(messages.getAllMessagesOrdered(11).isEmpty()); // the store is not changed
    EXPECT_TRUE(events.published().empty());
}

TEST_F(MessageManagerTest, PostingWithQuoteReplyAndFilesSendsThemInOrder) {
    // The bytes ff and fe are not valid UTF-8, so the data survives only if it is treated as bytes
    // and sent as base64.
    const QByteArray pdf("%PDF-1.4 \xff\xfe binary");
    const QByteArray text("plain text\n");
    awaitTask(messages.postMessage(11, QStringLiteral("Files"),
                                   QStringList{QStringLiteral("a b.pdf"), QStringLiteral("c.txt")},
                                   QList<QByteArray>{pdf, text}, 5, 7));
    // The attachment index ties a name to its data. A plus sign in the base64 must be sent
    // percent-encoded, since sentParams reads a bare one as a space.
    EXPECT_EQ(sentParams(onlyReceived()), (SentParams{{"text", "Files"},
                                                      {"quoteID", "5"},
                                                      {"replyToID", "7"},
                                                      {"attachments[0][filename]", "a b.pdf"},
                                                      {"attachments[0][data]", pdf.toBase64().toStdString()},
                                                      {"attachments[1][filename]", "c.txt"},
                                                      {"attachments[1][data]", text.toBase64().toStdString()},
                                                      {"markupMode", "none"}}));
}

TEST_F(MessageManagerTest, FileNamesAndDataOfDifferentLengthsSendNoAttachment) {
    // Two names but one block of data: not even the first pair is sent, while the text still goes
    // out.
    awaitTask(messages.postMessage(11, QStringLiteral("Files"),
                                   QStringList{QStringLiteral("a.pdf"), QStringLiteral("b.pdf")},
                                   QList<QByteArray>{QByteArray("x")}));
    EXPECT_EQ(sentParams(onlyReceived()), (SentParams{{"text", "Files"}, {"markupMode", "none"}}));
}

} // namespace

namespace {

// Returns nullopt for an absent parameter, which keeps it distinct from one sent with an empty
// value. The first match wins.
std::optional<std::string> paramOf(const TestHttpsServer::ReceivedRequest &request, const std::string &name) {
    for (const auto &[key, value] : sentParams(request)) {
        if (key == name) {
            return value;
        }
    }
    return std::nullopt;
}

// An answer of the messages call with one message of its own.
std::string incrementAnswer(qint64 id, const char *completion) {
    // The send time is 100 plus the id, so 5 gets 105 and a higher id is also newer. The
    // completion has to be bare JSON members without a leading comma. The temporary string lives
    // until answerWith has returned, so passing its c_str is valid.
    return answerWith((std::string(R"("messages":[{"id":)") + std::to_string(id) +
                       R"(,"text":"m","sentTimestamp":)" + std::to_string(100 + id) + "}]," + completion)
                          .c_str());
}

const std::string kMessagesPath = "/v3/conversations/11/messages";

} // namespace

// A capped increment says where it stopped; the store asks again from there until an answer is
// complete, and keeps what every answer brought.
TEST_F(MessageManagerTest, ACappedIncrementIsContinuedUntilComplete) {
    // Answers queued for the path are used up one per request, in this order.
    server->queueAnswer(kMessagesPath,
                        incrementAnswer(5, R"("complete":false,"continueAfterTimestamp":1765790700,)"
                                           R"("continueAfterID":5)"));
    // A continuation id of 0 is a real position and must be sent on as "0", unlike the quote and
    // reply ids of a post.
    server->queueAnswer(kMessagesPath,
                        incrementAnswer(6, R"("complete":false,"continueAfterTimestamp":1765790800,)"
                                           R"("continueAfterID":0)"));
    server->queueAnswer(kMessagesPath, incrementAnswer(7, R"("complete":true)"));
    PublishedEvents events({NotifierEvent::chatMessagesUpdated});

    ASSERT_TRUE(awaitTask(messages.fetchMessages(11, 4, QStringLiteral("1765790600"))).success());

    const auto sent = server->received();
    ASSERT_EQ(sent.size(), 3u);
    // Each request repeats the place named by the answer before it, so the first has none.
    const std::vector<std::pair<std::optional<std::string>, std::optional<std::string>>> continuations = {
        {std::nullopt, std::nullopt}, {"1765790700", "5"}, {"1765790800", "0"}};
    for (size_t i = 0; i < sent.size(); ++i) {
        // The original starting point stays the same in all requests; only the continuation moves.
        EXPECT_EQ(paramOf(sent[i], "newerThanTimestamp"), "1765790600") << "read " << i;
        EXPECT_EQ(paramOf(sent[i], "newerThanID"), "4") << "read " << i;
        EXPECT_EQ(paramOf(sent[i], "continueAfterTimestamp"), continuations[i].first) << "read " << i;
        EXPECT_EQ(paramOf(sent[i], "continueAfterID"), continuations[i].second) << "read " << i;
    }
    // All three answers are kept, not just the last, and the times 107, 106, 105 give this order.
    EXPECT_EQ(orderedIds(11), (QList<qint64>{7, 6, 5}));
    EXPECT_FALSE(events.published().empty());
}

// A service that keeps answering "not complete" without getting further, or without saying where
// to go on, is not followed: the fetch ends with what it has.
TEST_F(MessageManagerTest, AContinuationThatDoesNotAdvanceOrIsMissingEndsTheFetch) {
    // In the first case the place 100/3 is new once, so a second read follows; that answer names
    // it again and the fetch ends. The other two give no usable place and stop after one read.
    const struct {
        const char *name;
        const char *completion;
        size_t expectedReads;
    } cases[] = {
        {"the same place again", R"("complete":false,"continueAfterTimestamp":100,"continueAfterID":3)", 2},
        {"no place", R"("complete":false)", 1},
        {"a place that is not a number",
         R"("complete":false,"continueAfterTimestamp":"x","continueAfterID":3)", 1},
    };
    // Every case gets its own chat, 21 to 23, so messages stored by an earlier case cannot satisfy
    // a later check.
    qint64 chatId = 20;
    for (const auto &c : cases) {
        ++chatId;
        // The same answer is given to every read, so a fetch that followed it blindly would not
        // end.
        server->setAnswer(incrementAnswer(5, c.completion));
        // The server's record grows across the cases, so only the difference counts.
        const size_t before = server->received().size();
        // Stopping early is reported as success, and message 5 from the answers is kept.
        EXPECT_TRUE(awaitTask(messages.fetchMessages(chatId, 4, QStringLiteral("90"))).success()) << c.name;
        EXPECT_EQ(server->received().size() - before, c.expectedReads) << c.name;
        EXPECT_EQ(orderedIds(chatId), (QList<qint64>{5})) << c.name;
    }
}

// A message of a page with more replies than came along carries their counts: those are what
// the chips show, and replies that come later add to them, while the store holds only a few.
TEST_F(MessageManagerTest, AMessageWithManyRepliesIsCountedNotHeld) {
    std::string replies;
    for (int i = 0; i < 20; ++i) {
        // Ids 1000 to 1019, the part of the 2000 replies that comes along.
        replies += (i ? "," : "") + std::string(R"({"id":)") + std::to_string(1000 + i) +
                   R"(,"text":"\ud83d\udc4d","replyToID":812})";
    }
    fetchAnswer(answerWith((R"("messages":[{"id":812,"text":"a","sentTimestamp":100,"replies":[)" + replies +
                            R"(],"repliesCount":2000,"lastReplyID":2999,"reactionCounts":[)"
                            R"({"text":"\ud83d\udc4d","count":1500},{"text":"\ud83c\udf89","count":500}]}])")
                               .c_str()));
    using Counts = QList<std::pair<QString, qint64>>;
    const QString thumbs = QStringLiteral("👍");
    const QString party = QStringLiteral("🎉");
    // The counts come from the answer, not from the 20 held replies, which would give only 20
    // thumbs.
    EXPECT_EQ(messages.reactionCounts(812), (Counts{{thumbs, 1500}, {party, 500}}));
    EXPECT_EQ(messages.getReactions(812).size(), 20);

    // Later: 300 new replies, one of the held ones deleted, and an old one seen again.
    std::string newer = R"({"id":1003,"status":"deleted","replyToID":812},)"
                        R"({"id":1004,"text":"\ud83d\udc4d","replyToID":812})";
    for (int i = 0; i < 300; ++i) {
        // Ids 3000 to 3299 lie above the lastReplyID of 2999, so these are replies the earlier
        // counts did not include.
        newer += R"(,{"id":)" + std::to_string(3000 + i) + R"(,"text":"\ud83c\udf89","replyToID":812})";
    }
    server->setAnswer(answerWith(("\"messages\":[" + newer + "]").c_str()));
    ASSERT_TRUE(awaitTask(messages.fetchMessages(11, 812, QStringLiteral("100"))).success());
    // The deletion of 1003 takes one from 1500, and 1004 seen again adds nothing. The 300 new
    // replies raise 500 to 800.
    EXPECT_EQ(messages.reactionCounts(812), (Counts{{thumbs, 1499}, {party, 800}}));
    // However many replies arrive, the number held stays bounded, so code must not take the size
    // of getReactions for the reply count.
    EXPECT_LE(messages.getReactions(812).size(), MessageManager::maxHeldReactions);

    // A message whose replies all came along is counted from them, as before.
    fetchAnswer(
        answerWith(R"("messages":[{"id":813,"text":"b","sentTimestamp":110,"replies":[)"
                   R"({"id":4000,"text":"x","replyToID":813},{"id":4001,"text":"x","replyToID":813}]}])"));
    EXPECT_EQ(messages.reactionCounts(813), (Counts{{QStringLiteral("x"), 2}}));
}

// Replies that arrive one increment after another, with no counts from the service, are held up
// to a few and counted beyond them.
TEST_F(MessageManagerTest, RepliesBeyondTheHeldFewAreCounted) {
    fetchAnswer(answerWith(R"("messages":[{"id":812,"text":"a","sentTimestamp":100}])"));
    std::string many;
    for (int i = 0; i < 5000; ++i) {
        // Every fifth reply is y, starting with the first: 1000 of 5000, which leaves 4000 for x.
        many += (i ? "," : "") + std::string(R"({"id":)") + std::to_string(10000 + i) + R"(,"text":")" +
                (i % 5 == 0 ? "y" : "x") + R"(","replyToID":812})";
    }
    server->setAnswer(answerWith(("\"messages\":[" + many + "]").c_str()));
    ASSERT_TRUE(awaitTask(messages.fetchMessages(11, 812, QStringLiteral("100"))).success());
    using Counts = QList<std::pair<QString, qint64>>;
    // The order is that of first appearance, not of size: y comes with reply 10000 and so stands
    // before the more frequent x.
    EXPECT_EQ(messages.reactionCounts(812),
              (Counts{{QStringLiteral("y"), 1000}, {QStringLiteral("x"), 4000}}));
    // The held replies fill up exactly to the limit, while the counts above still include all
    // 5000.
    EXPECT_EQ(messages.getReactions(812).size(), MessageManager::maxHeldReactions);
}
