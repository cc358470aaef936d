/*
 * Builds messages from recorded answers and small inline JSON texts, then checks their fields, row
 * values and error handling. Lookups go by id in a good and a malformed file, and sender names and
 * pictures are resolved through the shared user directory that the base fixture resets. The tests
 * draw a line between two kinds of damage: a broken quote or attachment costs only that part,
 * while a wrong type in the message's own keys throws an error naming the key.
 */
#include "EntityFixtures.h"

#include "Entities/Message.h"
#include "Json/JsonParseError.h"

namespace {

const QString messages = QStringLiteral("messages.json");
const QString malformed = QStringLiteral("messages_malformed.json");
const QString listKey = QStringLiteral("messages");

Message fixtureMessage(qint64 id) {
    return Message(fixtureElement(messages, listKey, id));
}

// The lookup needs a readable numeric id, so entries whose id is itself broken have to be fetched
// by position instead.
Message malformedFixtureMessage(qint64 id) {
    return Message(fixtureElement(malformed, listKey, id));
}

// Keeps the order of the attachments and puts a placeholder where a name is unset, so a nameless
// attachment still shows up in a comparison.
QStringList filenames(const QList<FileAttachment> &attachments) {
    QStringList names;
    for (const FileAttachment &attachment : attachments) {
        names.append(attachment.filename().value_or(QStringLiteral("<none>")));
    }
    return names;
}

class MessageRecord : public EntityTest {};

TEST_F(MessageRecord, ReadsAMessageWithQuoteAndAttachments) {
    // SetUp loads only the own user. Sender 2 has to be added here, or the picture and name checks
    // further down would find nobody.
    UserManager::defaultManager().parseUser(
        fixtureElement(QStringLiteral("users.json"), QStringLiteral("users"), 2));
    const Message message = fixtureMessage(1001);
    EXPECT_EQ(message.id(), 1001);
    EXPECT_EQ(message.text(), QStringLiteral("Here are the photos from Friday"));
    EXPECT_EQ(message.subject(), QStringLiteral("Photos"));
    EXPECT_EQ(message.status(), QStringLiteral("new"));
    EXPECT_EQ(message.sentTimestamp(), 1765790000);
    EXPECT_EQ(message.sentDate(), QDateTime::fromSecsSinceEpoch(1765790000));
    EXPECT_EQ(message.senderID(), 2);
    EXPECT_EQ(message.replyToID(), std::nullopt); // 0 means "not a reply"
    EXPECT_EQ(message.actionType(), std::nullopt);
    EXPECT_FALSE(message.isDeleted());

    // Stops the test when the quote is absent, because the next lines dereference it.
    ASSERT_TRUE(message.quotedMessage());
    EXPECT_EQ(message.quotedMessage()->id(), 990);
    EXPECT_EQ(message.quotedMessage()->text(), QStringLiteral("Could you send the photos?"));

    EXPECT_EQ(filenames(message.attachments()),
              (QStringList{QStringLiteral("beach.jpg"), QStringLiteral("notes.txt"),
                           QStringLiteral("sunset.png")}));
    const FileAttachment &beach = message.attachments().at(0);
    EXPECT_EQ(beach.fileHash(), QStringLiteral("f00d01"));
    EXPECT_EQ(beach.thumbnailURL(), QStringLiteral("/files/f00d01/thumb"));
    EXPECT_EQ(beach.imageURL(), QStringLiteral("/files/f00d01/full"));
    // With several attachments, the main one is the first in the list, not the last or the first
    // without a thumbnail.
    EXPECT_EQ(message.mainFileAttachment()->filename(), QStringLiteral("beach.jpg"));

    // List row values; the sender's picture and name come from the user directory.
    EXPECT_EQ(message.mainText(), message.text());
    EXPECT_EQ(message.subText(), QStringLiteral("Photos"));
    EXPECT_EQ(message.mainTime(), message.sentDate());
    EXPECT_EQ(message.sortTimestamp(), 1765790000);
    EXPECT_EQ(message.messageId(), 1001);
    EXPECT_EQ(message.thumbnailUrl(), QStringLiteral("https://cdn.example.org/u/2.jpg"));
    EXPECT_EQ(message.thumbnailText(), QStringLiteral("Bruno Berg"));
    // The status "new" does not produce a badge on its own.
    EXPECT_EQ(message.badgeString(), std::nullopt);
    EXPECT_FALSE(message.badgeUnimportant());
}

TEST_F(MessageRecord, AttachmentsWithAThumbnailAreImagesWhateverTheirFileType) {
    const Message message = fixtureMessage(1001);
    // Filtering keeps the original order: notes.txt sits between the two pictures, and taking it
    // out leaves beach.jpg before sunset.png.
    EXPECT_EQ(filenames(message.imageAttachments()),
              (QStringList{QStringLiteral("beach.jpg"), QStringLiteral("sunset.png")}));
    EXPECT_EQ(filenames(message.nonImageAttachments()), (QStringList{QStringLiteral("notes.txt")}));
}

TEST_F(MessageRecord, SenderUnknownToTheDirectoryHasNoPictureAndNoName) {
    const Message message = fixtureMessage(1008);
    // The two lookups fail differently: the picture is unset, while the name is an empty string
    // that a row can show as it is.
    EXPECT_EQ(message.thumbnailUrl(), std::nullopt);
    EXPECT_EQ(message.thumbnailText(), QString());
}

struct MainTextCase {
    qint64 id;
    QString mainText;
};

class MessageMainText : public EntityTest, public ::testing::WithParamInterface<MainTextCase> {};

TEST_P(MessageMainText, FollowsTextThenMembershipThenAttachment) {
    EXPECT_EQ(fixtureMessage(GetParam().id).mainText(), GetParam().mainText);
}

// Message 1003 shows the paperclip followed by the file name, and 1004 keeps the paperclip and its
// trailing blank although there is no name to add. Added users get a plus and removed ones a
// minus. Message 1008 has nothing to show and yields an empty string rather than a placeholder.
INSTANTIATE_TEST_SUITE_P(
    Fixture, MessageMainText,
    ::testing::Values(MainTextCase{1001,
                                   QStringLiteral("Here are the photos from Friday")}, // text wins over files
                      MainTextCase{1003, QStringLiteral("📎 report.pdf")},
                      MainTextCase{1004, QStringLiteral("📎 ")}, // an attachment without a name
                      MainTextCase{1005, QStringLiteral("+ Clara Christ")},
                      MainTextCase{1006, QStringLiteral("- Daniel Dorn")},
                      MainTextCase{1007, QStringLiteral("+ Eva Engel")}, // both entries: the added user
                      MainTextCase{1008, QString()}));

// Neither user was loaded into the directory beforehand, so the names have to arrive with the
// message itself.
TEST_F(MessageRecord, MembershipNoticesKeepTheUserName) {
    const Message added = fixtureMessage(1005);
    EXPECT_EQ(added.actionType(), Message::actionAdd);
    EXPECT_EQ(added.actionUserName(), QStringLiteral("Clara Christ"));
    const Message removed = fixtureMessage(1006);
    EXPECT_EQ(removed.actionType(), Message::actionRemove);
    EXPECT_EQ(removed.actionUserName(), QStringLiteral("Daniel Dorn"));
}

TEST_F(MessageRecord, ReplyIdsAboveZeroOnly) {
    // Only 17 survives. Zero, a negative number, null and a missing key all end up as unset, and
    // isReply has to agree with that in each case. A value of the wrong type is another matter: it
    // makes the constructor throw, as messages 1110 and 1111 show.
    for (const auto &[json, expected] : std::initializer_list<std::pair<const char *, std::optional<qint64>>>{
             {R"({"id": 1, "replyToID": 17})", 17},
             {R"({"id": 1, "replyToID": 0})", std::nullopt},
             {R"({"id": 1, "replyToID": -1})", std::nullopt},
             {R"({"id": 1, "replyToID": null})", std::nullopt},
             {R"({"id": 1})", std::nullopt}}) {
        const Message message(parseJsonObject(json));
        EXPECT_EQ(message.replyToID(), expected) << json;
        EXPECT_EQ(message.isReply(), expected.has_value()) << json;
    }
}

TEST_F(MessageRecord, StatusDefaultsToOldAndDeletedIsRecognised) {
    // A missing status and a null one are treated alike, both giving "old". A status of the wrong
    // type throws instead, as message 1114 shows.
    const Message plain(parseJsonObject(R"({"id": 1})"));
    EXPECT_EQ(plain.status(), QStringLiteral("old"));
    EXPECT_FALSE(plain.isDeleted());
    EXPECT_EQ(fixtureMessage(1009).status(), QStringLiteral("old")); // null keeps the default
    EXPECT_TRUE(fixtureMessage(1008).isDeleted());
}

TEST_F(MessageRecord, NullTimesAndSenderKeepTheDefaults) {
    const Message message = fixtureMessage(1009);
    EXPECT_EQ(message.sentTimestamp(), std::nullopt);
    EXPECT_EQ(message.sentDate(), std::nullopt);
    EXPECT_EQ(message.mainTime(), std::nullopt);
    // A null sender reads as id 0, whereas a null sent time stays unset, so code using these
    // values has to test for them in different ways.
    EXPECT_EQ(message.senderID(), 0);
    EXPECT_EQ(message.subject(), QString());
    EXPECT_EQ(message.mainFileAttachment(), std::nullopt);
}

// The error inside the quote must not escape the outer constructor. The message keeps its own id,
// and the quote pointer is null, just as a caller would see it for a message without a usable
// quote.
TEST_F(MessageRecord, ABrokenQuoteIsDroppedAndTheMessageStays) {
    for (qint64 id : {1101, 1105}) {
        const Message message = malformedFixtureMessage(id);
        EXPECT_EQ(message.id(), id);
        EXPECT_EQ(message.quotedMessage(), nullptr) << id;
    }
}

// Attachments are read in order and reading ends at the first broken one, so what came before it
// is kept. Message 1102 is left with first.pdf alone. When the value is not a list, the result is
// empty and the message text still survives.
TEST_F(MessageRecord, ABrokenAttachmentDropsItselfAndTheOnesAfterIt) {
    EXPECT_EQ(filenames(malformedFixtureMessage(1102).attachments()),
              (QStringList{QStringLiteral("first.pdf")}));
    EXPECT_EQ(filenames(malformedFixtureMessage(1104).attachments()),
              (QStringList{QStringLiteral("ok.pdf")}));
    const Message notAList = malformedFixtureMessage(1103);
    EXPECT_TRUE(notAList.attachments().isEmpty());
    EXPECT_EQ(notAList.text(), QStringLiteral("Kept, attachments not a list"));
}

TEST_F(MessageRecord, WrongTypesInTheMessageItselfFailIt) {
    // Each of these damages a key of the message itself, which makes the whole message fail. The
    // last entry shows how nested keys are reported: the path is joined with a dot, so a bad "add"
    // inside "action" comes back as "action.add".
    const std::pair<qint64, const char *> failing[] = {
        {1108, "text"},      {1109, "sentTimestamp"}, {1110, "replyToID"},
        {1111, "replyToID"}, {1112, "action"},        {1113, "senderID"},
        {1114, "status"},    {1115, "subject"},       {1116, "action.add"}};
    for (const auto &[id, key] : failing) {
        try {
            // The result is thrown away because only the constructor's exception matters here.
            malformedFixtureMessage(id);
            ADD_FAILURE() << "message " << id << " was accepted";
        } catch (const JsonParseError &error) {
            EXPECT_EQ(error.key(), QString::fromUtf8(key)) << id;
        }
    }
    // These two have no usable numeric id, so they are reached by position. Reordering the entries
    // of the malformed file would make the checks hit other messages.
    const QJsonArray list = loadEntityFixture(malformed).value(listKey).toArray();
    EXPECT_THROW(Message(list.at(5).toObject()), JsonParseError); // "id" as text
    EXPECT_THROW(Message(list.at(6).toObject()), JsonParseError); // no "id"
}

TEST_F(MessageRecord, AttachmentsRejectWrongTypesInUnusedKeys) {
    // Null counts as absent, so it passes even for keys whose type is otherwise checked.
    EXPECT_NO_THROW(
        FileAttachment(parseJsonObject(R"({"fileType": null, "title": null, "description": "d"})")));
    EXPECT_THROW(FileAttachment(parseJsonObject(R"({"fileType": "pdf"})")), JsonParseError);
    // Being a number is not enough: 1.5 is refused because the file type has to be a whole number.
    EXPECT_THROW(FileAttachment(parseJsonObject(R"({"fileType": 1.5})")), JsonParseError);
    EXPECT_THROW(FileAttachment(parseJsonObject(R"({"title": 3})")), JsonParseError);
    EXPECT_THROW(FileAttachment(parseJsonObject(R"({"description": false})")), JsonParseError);
    EXPECT_THROW(FileAttachment(parseJsonObject(R"({"filename": 3})")), JsonParseError);
}

} // namespace
