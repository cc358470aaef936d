/*
 * These tests check which rows MessageListModel offers for a chat and which signals it sends when
 * they change. A test usually feeds messages with fetch, creates the model on a chat, attaches
 * signal spies and then fetches again, so the spies record only the later change. Row 0 is the
 * newest message, and a day's label has a higher index than the messages of that day, because the
 * list is drawn from the bottom up. The paging tests also hold back the server's answers to look
 * at the model while a request is still open.
 */
#include "MessageListModel.h"
#include "ConversationFixture.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

namespace {

class MessageListModelTest : public ConversationTest {
protected:
    // Returns a model already showing the chat and leaves its consistency checker in the fixture.
    // A second call in the same test would replace the checker of the first model.
    std::unique_ptr<MessageListModel> model(qint64 chatId) {
        auto list = std::make_unique<MessageListModel>();
        // The checker is attached before setChatId so that it also watches the first filling of
        // the rows. In Fatal mode a broken model rule, such as a wrong row range in a signal, ends
        // the test run.
        tester = std::make_unique<QAbstractItemModelTester>(
            list.get(), QAbstractItemModelTester::FailureReportingMode::Fatal);
        list->setChatId(chatId);
        return list;
    }

    // What a view reads: the texts of every row, which also formats every row.
    static QStringList texts(const MessageListModel &list) {
        QStringList values;
        for (int row = 0; row < list.rowCount(); ++row) {
            const QModelIndex index = list.index(row);
            // Labels are put in brackets so that one list of strings shows both the order of the
            // rows and their kind.
            const bool label = list.data(index, MessageListModel::IsSeparatorRole).toBool();
            values.append((label ? QStringLiteral("[") : QString()) +
                          list.data(index, MessageListModel::TextRole).toString() +
                          (label ? QStringLiteral("]") : QString()));
        }
        return values;
    }

    // Kept as a member because the checker must outlive model() to watch the changes a test makes
    // afterwards.
    std::unique_ptr<QAbstractItemModelTester> tester;
};

TEST_F(MessageListModelTest, rowsAreNewestFirstWithALabelAboveEachDay) {
    // Message 5 has no time, so it belongs to no day and gets no row.
    fetch(11, {messageJson(1, "last year", at(3, 9, 0, 2024, 6)), messageJson(2, "late", at(13, 23, 59)),
               messageJson(3, "early", at(14, 0, 1)), messageJson(4, "morning", at(14, 10, 0)),
               QJsonObject{{"id", 5}, {"text", "no time"}}});
    const auto list = model(11);
    EXPECT_EQ(texts(*list), (QStringList{"morning", "early", "[December 14]", "late", "[December 13]",
                                         "last year", "[June 3, 2024]"}));
    EXPECT_EQ(list->data(list->index(0), MessageListModel::MessageIdRole).toLongLong(), 4);
    // Row 2 is the label of December 14. A label stands for no message, so its id is 0.
    EXPECT_EQ(list->data(list->index(2), MessageListModel::MessageIdRole).toLongLong(), 0);
}

TEST_F(MessageListModelTest, aNewMessageIsOneInsertedRowAndANewDayAddsItsLabel) {
    fetch(11, {messageJson(1, "a", at(14, 9, 0)), messageJson(2, "b", at(14, 10, 0))});
    const auto list = model(11);
    QSignalSpy resets(list.get(), &QAbstractItemModel::modelReset);
    QSignalSpy inserted(list.get(), &QAbstractItemModel::rowsInserted);

    fetch(11, {messageJson(3, "c", at(14, 11, 0))});
    // The arguments of rowsInserted are the parent, the first row and the last row. Message "c"
    // falls on a day that already has a label, so only row 0 is new.
    ASSERT_EQ(inserted.count(), 1);
    EXPECT_EQ(inserted.at(0).at(1).toInt(), 0);
    EXPECT_EQ(inserted.at(0).at(2).toInt(), 0);

    fetch(11, {messageJson(4, "d", at(15, 8, 0))});
    ASSERT_EQ(inserted.count(), 2);
    EXPECT_EQ(inserted.at(1).at(1).toInt(), 0);
    EXPECT_EQ(inserted.at(1).at(2).toInt(), 1); // the message and its day's label
    // A reset would make a view rebuild its rows, so new messages must arrive as insertions alone.
    EXPECT_EQ(resets.count(), 0);
    EXPECT_EQ(texts(*list), (QStringList{"d", "[December 15]", "c", "b", "a", "[December 14]"}));
}

TEST_F(MessageListModelTest, anOlderPageIsAddedAtTheTopEnd) {
    fetch(11, {messageJson(5, "e", at(14, 9, 0))});
    const auto list = model(11);
    QSignalSpy inserted(list.get(), &QAbstractItemModel::rowsInserted);
    QSignalSpy resets(list.get(), &QAbstractItemModel::modelReset);

    // Message "c" shares the day of "e" and has to go between it and the label, at row 1. Message
    // "b" opens an older day and lands behind that label together with its own.
    fetch(11, {messageJson(3, "c", at(14, 8, 0)), messageJson(2, "b", at(12, 8, 0))});
    EXPECT_EQ(resets.count(), 0);
    for (const auto &insert : inserted) {
        // Row 0 is "e", the newest message, so an insertion at 0 would be in the wrong place. The
        // number of insertions is left open.
        EXPECT_GE(insert.at(1).toInt(), 1) << "an older message was put below a newer one";
    }
    EXPECT_EQ(texts(*list), (QStringList{"e", "c", "[December 14]", "b", "[December 12]"}));
}

TEST_F(MessageListModelTest, aReactionChangesTheReactionsOfItsMessageOnly) {
    fetch(11, {messageJson(1, "a", at(14, 9, 0)), messageJson(2, "b", at(14, 10, 0))});
    const auto list = model(11);
    texts(*list); // as a view would, after showing the rows
    QSignalSpy changed(list.get(), &QAbstractItemModel::dataChanged);

    QJsonObject reaction = messageJson(9, "👍", at(14, 11, 0));
    reaction.insert("replyToID", 1);
    // The same reaction comes twice in one answer. It has one id, so it counts once: one signal,
    // and a chip without a number.
    fetch(11, {reaction, reaction});

    ASSERT_EQ(changed.count(), 1);
    // The rows are "b", "a" and the label, so message 1 is row 1.
    EXPECT_EQ(changed.at(0).at(0).toModelIndex().row(), 1);
    EXPECT_EQ(changed.at(0).at(1).toModelIndex().row(), 1);
    // Naming the one changed role lets a view refresh the reactions without reading the rest of
    // the row again.
    EXPECT_EQ(changed.at(0).at(2).value<QList<int>>(), (QList<int>{MessageListModel::ReactionsRole}));
    EXPECT_EQ(list->data(list->index(1), MessageListModel::ReactionsRole).toStringList(), (QStringList{"👍"}));
    EXPECT_EQ(list->rowCount(), 3); // a reaction is no row of its own
}

TEST_F(MessageListModelTest, aDeletedMessageLeavesAndTakesAnEmptyDayWithIt) {
    fetch(11, {messageJson(1, "a", at(13, 9, 0)), messageJson(2, "b", at(14, 10, 0)),
               messageJson(3, "c", at(14, 11, 0))});
    const auto list = model(11);
    QSignalSpy removed(list.get(), &QAbstractItemModel::rowsRemoved);

    // December 14 still has "c", so its label stays and one row goes.
    fetch(11, {QJsonObject{{"id", 2}, {"status", "deleted"}, {"sentTimestamp", at(14, 10, 0)}}});
    EXPECT_EQ(texts(*list), (QStringList{"c", "[December 14]", "a", "[December 13]"}));
    // This deletion carries no time, so the row has to be found by its id. It was the only message
    // of December 13, whose label goes too.
    fetch(11, {QJsonObject{{"id", 1}, {"status", "deleted"}}});
    EXPECT_EQ(texts(*list), (QStringList{"c", "[December 14]"}));
    // This counts signals: one for "b", then two for "a" and its label, which are removed
    // separately.
    EXPECT_EQ(removed.count(), 3);
}

TEST_F(MessageListModelTest, otherChatsDoNotTouchTheRows) {
    fetch(11, {messageJson(1, "a", at(14, 9, 0))});
    const auto list = model(11);
    QSignalSpy inserted(list.get(), &QAbstractItemModel::rowsInserted);
    // Fetched messages of another chat also reach the managers while chat 11 is shown, so the
    // model has to filter by chat.
    fetch(12, {messageJson(7, "elsewhere", at(14, 12, 0))});
    EXPECT_EQ(inserted.count(), 0);
    EXPECT_EQ(texts(*list), (QStringList{"a", "[December 14]"}));
}

TEST_F(MessageListModelTest, scrollingNearTheTopFetchesOnePageAtATimeUntilNothingOlderComes) {
    fetch(11, {messageJson(40, "newest", at(14, 10, 0)), messageJson(30, "oldest", at(14, 9, 0))});
    const auto list = model(11);
    // Earlier fetches have already reached the server, so requests are counted from here.
    const auto before = server->received().size();

    // The distance itself still triggers paging; one more does not.
    list->scrolled(MessageListModel::pagingDistance + 1);
    EXPECT_FALSE(list->loadingOlder());

    // With the answer held back the first request stays open, so the two further calls below meet
    // a model that is already loading and must not send another.
    server->holdAnswers();
    server->setAnswer(messagesAnswer({messageJson(20, "older", at(13, 9, 0))}));
    list->scrolled(MessageListModel::pagingDistance);
    EXPECT_TRUE(list->loadingOlder());
    list->scrolled(0);
    list->loadOlder();
    ASSERT_TRUE(QTest::qWaitFor([&] { return server->received().size() == before + 1; }, 10000));
    // A second request would arrive late, so the test gives it a moment before counting again.
    QTest::qWait(50);
    EXPECT_EQ(server->received().size(), before + 1);
    // The request names the oldest message held, number 30, by both id and time.
    const auto sent = sentOf(server->received().back());
    EXPECT_TRUE(std::count(sent.query.begin(), sent.query.end(),
                           std::pair(QStringLiteral("olderThanID"), QStringLiteral("30"))));
    EXPECT_TRUE(std::count(sent.query.begin(), sent.query.end(),
                           std::pair(QStringLiteral("olderThanTimestamp"), QString::number(at(14, 9, 0)))));

    server->releaseAnswers();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !list->loadingOlder(); }, 10000));
    // The page brought message 20, so there may be more and paging stays possible.
    EXPECT_FALSE(list->allOlderLoaded());
    EXPECT_EQ(texts(*list).last(), QStringLiteral("[December 13]"));

    // A page that brings nothing older ends paging for good.
    server->setAnswer(messagesAnswer({}));
    list->scrolled(0);
    // This wait is meaningful because scrolled sets loadingOlder before it returns, as checked
    // above. Otherwise it could end before the request had begun.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !list->loadingOlder(); }, 10000));
    EXPECT_TRUE(list->allOlderLoaded());
    const auto after = server->received().size();
    list->scrolled(0);
    list->loadOlder();
    QTest::qWait(50);
    EXPECT_EQ(server->received().size(), after);
}

// The answer to a page asked for in one chat arrives after the list shows another chat.
TEST_F(MessageListModelTest, aLatePageAnswerDoesNotLandInAnotherChat) {
    fetch(11, {messageJson(30, "eleven", at(14, 9, 0))});
    fetch(12, {messageJson(50, "twelve", at(14, 9, 30))});
    const auto list = model(11);
    server->holdAnswers();
    server->setAnswer(messagesAnswer({}));
    list->scrolled(0);
    ASSERT_TRUE(list->loadingOlder());
    // Switching chats drops the loading state at once, although the request for chat 11 is still
    // unanswered.
    list->setChatId(12);
    EXPECT_FALSE(list->loadingOlder());
    server->releaseAnswers();
    // A correctly ignored answer leaves nothing to wait for, so the test allows a fixed time for
    // it to arrive.
    QTest::qWait(200);
    EXPECT_FALSE(list->allOlderLoaded()) << "chat 11's empty page ended chat 12's paging";
    EXPECT_EQ(texts(*list), (QStringList{"twelve", "[December 14]"}));
}

TEST_F(MessageListModelTest, bubbleRolesOfAMessageWithEverything) {
    QJsonObject json = messageJson(7, "see https://example.org", at(14, 9, 5), 1);
    json.insert("quotedMessage",
                QJsonObject{{"id", 3}, {"text", QString(200, QLatin1Char('q'))}, {"senderID", 2}});
    // The attachment with image addresses is expected among the images, the one with only a file
    // hash among the files.
    json.insert("attachments", QJsonArray{QJsonObject{{"filename", "a.jpg"},
                                                      {"thumbnailURL", "files/a_t.jpg"},
                                                      {"imageURL", "files/a.jpg"}},
                                          QJsonObject{{"filename", "notes.pdf"}, {"fileHash", "abc"}}});
    fetch(11, {json});
    const auto list = model(11);
    const QModelIndex row = list->index(0);
    EXPECT_TRUE(list->data(row, MessageListModel::OwnRole).toBool());
    EXPECT_EQ(list->data(row, MessageListModel::TimeTextRole).toString(), enTime("9:05_AM"));
    EXPECT_TRUE(list->data(row, MessageListModel::RichTextRole)
                    .toString()
                    .contains("<a href=\"https://example.org\""));
    EXPECT_TRUE(list->data(row, MessageListModel::HasQuoteRole).toBool());
    // The short quote is cut to 80 characters, while the full quote also names its sender.
    EXPECT_TRUE(list->data(row, MessageListModel::ShortQuoteRichTextRole)
                    .toString()
                    .contains(QString(80, 'q') + "..."));
    EXPECT_TRUE(list->data(row, MessageListModel::QuoteRichTextRole).toString().contains(" - Bruno Berg"));
    const QVariantList images = list->data(row, MessageListModel::ImagesRole).toList();
    ASSERT_EQ(images.size(), 1);
    EXPECT_EQ(images.at(0).toMap().value("thumbnailUrl").toString(), QStringLiteral("files/a_t.jpg"));
    // A single image fills one line of 220, which is therefore also the height of the whole grid.
    EXPECT_EQ(images.at(0).toMap().value("height").toInt(), 220);
    EXPECT_EQ(list->data(row, MessageListModel::ImagesHeightRole).toInt(), 220);
    const QVariantList files = list->data(row, MessageListModel::FilesRole).toList();
    ASSERT_EQ(files.size(), 1);
    EXPECT_EQ(files.at(0).toMap().value("name").toString(), QStringLiteral("📎 notes.pdf"));
}

} // namespace
