/*
 * Drives a ComposerController through a real ChatController, with a test HTTPS server in the place
 * of the service. A sent message takes two steps: sendMessage hands it to the outbox and empties
 * the field, then the outbox posts it by itself. Tests therefore await the task for what the field
 * shows and wait for the recorded posts for what the service got. Holding the server's answers
 * back freezes the moment in between, so that pending messages and a closed screen can be
 * examined. Drafts and files are checked along the same path, also when sending fails.
 */
#include "../../unit/EntityManagers/ChatStoresFixture.h"
#include "ChatController.h"
#include "ConversationFixture.h"

#include "AwaitTask.h"
#include "EntityManagers/EntityManager.h"
#include "EntityManagers/MessageManager.h"
#include "EntityManagers/OutboxManager.h"
#include "Store/AccountFiles.h"
#include "Store/LocalStore.h"

#include <QFile>
#include <sqlite3.h>

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Chat 11 is in the store before each test body runs; a test that needs a chat the service does
// not know yet opens ID 0 with a record instead.
class ComposerControllerTest : public ConversationTest {
protected:
    void SetUp() override {
        ConversationTest::SetUp();
        storeChat(11);
    }

    // Does by hand what the QML engine does for a declared object: properties first, then
    // componentComplete. The caller owns the controller, and destroying it stands for leaving the
    // screen.
    std::unique_ptr<ChatController> openChat(qint64 chatId, ChatPtr record = nullptr) {
        auto chat = std::make_unique<ChatController>();
        chat->setChatId(chatId);
        if (record) {
            chat->setChatRecord(QVariant::fromValue(record));
        }
        chat->componentComplete();
        return chat;
    }

    // The service's answer to a successful post: status code 0 and the stored message under its
    // new ID.
    static std::string postedAnswer(qint64 id, const char *text) {
        const QJsonObject answer{{"status", QJsonObject{{"code", 0}}},
                                 {"message", messageJson(id, text, localSeconds(2025, 12, 15, 10, 0), 1)}};
        return QJsonDocument(answer).toJson(QJsonDocument::Compact).toStdString();
    }

    // The path filter leaves out the POST to /v3/conversations that creates a chat, so counts mean
    // messages alone. The result is a fresh copy: a reference taken from posts().front() ends with
    // its statement, and front() needs a wait for at least one post first.
    std::vector<TestHttpsServer::ReceivedRequest> posts() const {
        std::vector<TestHttpsServer::ReceivedRequest> found;
        for (const auto &request : server->received()) {
            if (request.method == "POST" && request.path.find("/messages") != std::string::npos) {
                found.push_back(request);
            }
        }
        return found;
    }

    // The marker for a missing key keeps a parameter that was sent empty apart from one that was
    // not sent at all.
    static std::string param(const TestHttpsServer::ReceivedRequest &request, const std::string &key) {
        for (const auto &[name, value] : sentParams(request)) {
            if (name == key) {
                return value;
            }
        }
        return "<absent>";
    }

    // The assertion leaves just this helper when it fails; the calling test records the failure
    // and runs on.
    void waitUntilSent(ComposerController &composer) {
        ASSERT_TRUE(QTest::qWaitFor([&] { return !composer.sending(); }, 10000));
    }
    // The outbox sends on its own once the composer let go: until it has posted `count` messages
    // and nothing waits in it.
    bool waitForPosts(size_t count) {
        // Both conditions are needed: the server has recorded a request before its answer is
        // handled, and the entry counts as unsent until then. The count must match exactly, so a
        // surplus post makes the wait run out.
        return QTest::qWaitFor(
            [&] { return posts().size() == count && OutboxManager::defaultManager().unsentCount() == 0; },
            10000);
    }
};

TEST_F(ComposerControllerTest, enterSendsOrBreaksTheLineAsTheSettingSays) {
    struct Case {
        bool sendOnEnter;
        int modifiers;
        int key;
        bool sends;
    };
    // With the setting on, Return sends unless Shift is held; with it off, Return needs Control or
    // Meta. The last row shows that another key never sends, whatever the setting allows for
    // Return.
    const Case cases[] = {
        {true, Qt::NoModifier, Qt::Key_Return, true},       {true, Qt::NoModifier, Qt::Key_Enter, true},
        {true, Qt::ShiftModifier, Qt::Key_Return, false},   {true, Qt::ControlModifier, Qt::Key_Return, true},
        {false, Qt::NoModifier, Qt::Key_Return, false},     {false, Qt::ShiftModifier, Qt::Key_Return, false},
        {false, Qt::ControlModifier, Qt::Key_Return, true}, {false, Qt::MetaModifier, Qt::Key_Return, true},
        {true, Qt::NoModifier, Qt::Key_A, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "sendOnEnter " << c.sendOnEnter << ", modifiers " << c.modifiers
                                        << ", key " << c.key);
        settings().setValue(QStringLiteral("sendOnEnter"),
                            c.sendOnEnter ? QStringLiteral("1") : QStringLiteral("0"));
        server->setAnswer(postedAnswer(100, "hi"));
        const auto chat = openChat(11);
        ComposerController &composer = *chat->composer();
        composer.setText(QStringLiteral("hi"));
        // The server keeps its requests across the rows, so each row compares with the count
        // before it. The third row, for example, starts at 2 and must stay there.
        const auto before = posts().size();
        EXPECT_EQ(composer.keyPressed(c.key, c.modifiers), c.sends) << "whether the key was taken";
        composer.keyReleased();
        waitUntilSent(composer);
        if (c.sends) {
            EXPECT_TRUE(waitForPosts(before + 1));
        } else {
            // There is no event to wait for when nothing is sent, so the event loop gets a short
            // while in which a wrong post could go out.
            QTest::qWait(20);
            EXPECT_EQ(posts().size(), before);
        }
    }
}

TEST_F(ComposerControllerTest, emptyOrBlankTextIsNotSentButFilesAreWithEmptyText) {
    const auto chat = openChat(11);
    ComposerController &composer = *chat->composer();
    composer.setText(QStringLiteral("  \n \n"));
    awaitTask(composer.sendMessage());
    EXPECT_TRUE(posts().empty());

    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("notes.txt")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("some notes");
    // Closing writes the buffered bytes to disk, where the composer reads them when it sends.
    file.close();
    composer.dropFiles({QUrl::fromLocalFile(file.fileName())});
    EXPECT_EQ(composer.filesLabel(), QStringLiteral("notes.txt"));
    server->setAnswer(postedAnswer(101, ""));
    awaitTask(composer.sendMessage());
    ASSERT_TRUE(waitForPosts(1));
    // An empty text is still sent as a parameter; a missing one would read "<absent>" here.
    EXPECT_EQ(param(posts().front(), "text"), "");
    EXPECT_EQ(param(posts().front(), "attachments[0][filename]"), "notes.txt");
    // The file's content travels inside the form as Base64: the ten bytes "some notes" become
    // "c29tZSBub3Rlcw==".
    EXPECT_EQ(param(posts().front(), "attachments[0][data]"),
              QByteArray("some notes").toBase64().toStdString());
    EXPECT_FALSE(composer.hasFiles());
}

TEST_F(ComposerControllerTest, aPastedShortTextEndingInALineFeedSends) {
    settings().setValue(QStringLiteral("sendOnEnter"), QStringLiteral("1"));
    server->setAnswer(postedAnswer(102, "ok"));
    const auto chat = openChat(11);
    ComposerController &composer = *chat->composer();

    composer.setText(QStringLiteral("first line"));
    // This step adds 13 characters to the text and ends in a line feed, yet it must not count as
    // Enter; below, a step from "ok" to "ok\n" does.
    composer.setText(QStringLiteral("first line\nsecond line\n")); // a long paste: kept as typed
    EXPECT_TRUE(posts().empty());

    composer.setText(QStringLiteral("ok"));
    // setText is told no modifiers, so the held Shift has to be remembered from keyPressed until
    // keyReleased. Releasing it before the next text would turn that line feed into a send.
    composer.keyPressed(Qt::Key_Shift, Qt::ShiftModifier); // Shift held: a line feed is a line feed
    composer.setText(QStringLiteral("ok\n"));
    composer.keyReleased();
    EXPECT_TRUE(posts().empty());

    composer.setText(QStringLiteral("ok"));
    // Watching starts after the text is put back to "ok", so the first recorded signal belongs to
    // the send and not to the preparation.
    QSignalSpy replaced(&composer, &ComposerController::textReplaced);
    composer.setText(QStringLiteral("ok\n"));
    waitUntilSent(composer);
    ASSERT_TRUE(waitForPosts(1));
    EXPECT_EQ(param(posts().front(), "text"), "ok");
    EXPECT_EQ(composer.text(), QString());
    ASSERT_GE(replaced.count(), 1);
    EXPECT_EQ(replaced.first().at(0).toString(), QStringLiteral("ok")); // no line feed left behind
}

// The field lets go of the message once the outbox holds it, long before the service answers;
// until then the message shows as pending, and what is typed meanwhile stays in the field.
TEST_F(ComposerControllerTest, theFieldEmptiesOnceTheMessageIsWrittenAndItShowsPendingUntilTheAnswer) {
    const auto chat = openChat(11);
    ComposerController &composer = *chat->composer();
    server->setAnswer(postedAnswer(103, "first"));
    // Must come before the send: with the answer held, the message stays in the outbox long enough
    // to be seen as pending.
    server->holdAnswers();
    composer.setText(QStringLiteral("first"));
    // The task finishes although no answer can arrive yet, because it ends with the outbox entry
    // and not with the post.
    awaitTask(composer.sendMessage());
    EXPECT_EQ(composer.text(), QString());
    PendingMessagesModel &pending = *chat->pending();
    ASSERT_EQ(pending.rowCount(), 1);
    EXPECT_EQ(pending.data(pending.index(0), PendingMessagesModel::TextRole).toString(),
              QStringLiteral("first"));
    EXPECT_EQ(pending.data(pending.index(0), PendingMessagesModel::StatusTextRole).toString(),
              QStringLiteral("Sending…"));
    composer.setText(QStringLiteral("and more"));
    server->releaseAnswers();
    ASSERT_TRUE(waitForPosts(1));
    // Holds right after the wait because waitForPosts also waits for the outbox to be empty.
    EXPECT_EQ(pending.rowCount(), 0);
    EXPECT_EQ(composer.text(), QStringLiteral("and more"));
    // The sent message shows at once, before any fetch brings it.
    EXPECT_EQ(chat->messages()->rowCount(), 2);
    EXPECT_EQ(chat->messages()->data(chat->messages()->index(0), MessageListModel::TextRole).toString(),
              QStringLiteral("first"));
    EXPECT_EQ(posts().front().header("Idempotency-Key").size(), 36u) << "every post names its outbox entry";
}

TEST_F(ComposerControllerTest, aFileThatCannotBeReadKeepsTextQuoteAndFilesInTheField) {
    // The quoted message has to be in the store first, since the composer takes the quote's author
    // and text from there.
    fetch(11, {messageJson(5, "quoted", localSeconds(2025, 12, 15, 9, 0))});
    const auto chat = openChat(11);
    ComposerController &composer = *chat->composer();
    composer.setText(QStringLiteral("keep me"));
    composer.quote(5);
    // Dropping a path that does not exist is accepted; the failure comes when the file is read on
    // sending.
    composer.dropFiles({QUrl::fromLocalFile(QStringLiteral("/nonexistent/file.pdf"))});
    EXPECT_EQ(composer.quoteAuthor(), QStringLiteral("Bruno Berg"));
    EXPECT_EQ(composer.quoteText(), QStringLiteral("quoted"));
    server->setAnswer(postedAnswer(104, "keep me"));
    LogCapture log;
    awaitTask(composer.sendMessage());

    EXPECT_EQ(composer.text(), QStringLiteral("keep me"));
    EXPECT_TRUE(composer.hasQuote());
    EXPECT_TRUE(composer.hasFiles());
    EXPECT_TRUE(log.logged("tavuna.ui", QtWarningMsg, QStringLiteral("could not read file.pdf")))
        << log.describe();
    // Nothing may be left in the outbox either, or it would post the message later by itself while
    // the same text still stands in the field.
    EXPECT_EQ(OutboxManager::defaultManager().unsentCount(), 0);
    QTest::qWait(20);
    EXPECT_TRUE(posts().empty());

    // With the unreadable file gone, the text and quote that were kept go out unchanged.
    composer.clearFiles();
    awaitTask(composer.sendMessage());
    ASSERT_TRUE(waitForPosts(1));
    EXPECT_EQ(param(posts().front(), "quoteID"), "5");
    EXPECT_EQ(composer.text(), QString());
    EXPECT_FALSE(composer.hasQuote());
}

TEST_F(ComposerControllerTest, theFirstMessageOfANewDirectChatCreatesItThenPosts) {
    const UserPtr bruno = UserManager::defaultManager().getById(2);
    const auto unsaved = std::make_shared<Chat>(*bruno);
    // ID 0 marks a chat the service has not created; the record supplies its name and the person
    // to create it with.
    const auto chat = openChat(0, unsaved);
    EXPECT_EQ(chat->name(), QStringLiteral("Bruno Berg"));
    EXPECT_TRUE(server->received().empty()) << "a chat the service does not know fetched something";

    QJsonObject created = chatJson(77, "", false, 200);
    // Two answers are prepared: the queued one serves the creation on this path, the general one
    // below serves the post to the new chat's own path.
    server->queueAnswer("/v3/conversations", QJsonDocument(QJsonObject{{"status", QJsonObject{{"code", 0}}},
                                                                       {"conversation", created}})
                                                 .toJson(QJsonDocument::Compact)
                                                 .toStdString());
    server->setAnswer(postedAnswer(300, "hello"));
    ComposerController &composer = *chat->composer();
    composer.setText(QStringLiteral("hello"));
    awaitTask(composer.sendMessage());

    // The new ID is there as soon as the task ends, while the post itself may still be under way
    // and is waited for below.
    EXPECT_EQ(chat->chatId(), 77);
    ASSERT_TRUE(waitForPosts(1));
    EXPECT_EQ(posts().front().path, "/v3/conversations/77/messages");
    EXPECT_EQ(EntityManager::defaultManager().openChatId(), 77);

    // The controller now carries ID 77, so the second message goes straight to the same chat.
    composer.setText(QStringLiteral("again"));
    awaitTask(composer.sendMessage());
    ASSERT_TRUE(waitForPosts(2));
    EXPECT_EQ(posts().back().path, "/v3/conversations/77/messages");
}

// Leaving the screen while the chat with a new person is being created loses nothing: the chat is
// created all the same and the message goes to it.
TEST_F(ComposerControllerTest, theFirstMessageToANewPersonArrivesWhenTheScreenClosesDuringTheCreation) {
    const auto unsaved = std::make_shared<Chat>(*UserManager::defaultManager().getById(2));
    auto chat = openChat(0, unsaved);
    server->queueAnswer("/v3/conversations",
                        QJsonDocument(QJsonObject{{"status", QJsonObject{{"code", 0}}},
                                                  {"conversation", chatJson(78, "", false, 200)}})
                            .toJson(QJsonDocument::Compact)
                            .toStdString());
    server->setAnswer(postedAnswer(301, "first words"));
    // Keeps the creation unanswered, so that the screen can close in the middle of it.
    server->holdAnswers();
    chat->composer()->setText(QStringLiteral("first words"));
    // Started without waiting: the task cannot finish before the chat exists, and its answer is
    // being held.
    chat->composer()->send();
    // The first request to arrive is the creation; the screen must not close before it is under
    // way.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !server->received().empty(); }, 10000));
    chat.reset(); // the user leaves while the chat is being created
    server->releaseAnswers();
    ASSERT_TRUE(waitForPosts(1));
    EXPECT_EQ(posts().front().path, "/v3/conversations/78/messages");
    EXPECT_EQ(param(posts().front(), "text"), "first words");
}

// Leaving the screen while the post is on its way keeps no draft of the sent text: it is not
// offered again to be sent twice.
TEST_F(ComposerControllerTest, aTextSentJustBeforeLeavingDoesNotComeBackAsADraft) {
    auto chat = openChat(11);
    server->setAnswer(postedAnswer(105, "on its way"));
    server->holdAnswers();
    chat->composer()->setText(QStringLiteral("on its way"));
    // Can be awaited despite the held answers, unlike a send that first has to create its chat:
    // here the outbox entry is all it needs.
    awaitTask(chat->composer()->sendMessage());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !server->received().empty(); }, 10000));
    chat.reset(); // the user leaves while the message is on its way
    EXPECT_EQ(MessageManager::defaultManager().getMessageDraft(11), QString());
    server->releaseAnswers();
    ASSERT_TRUE(waitForPosts(1));
    // A fresh controller shows what was really stored: no draft for the field, and the sent
    // message as the newest row, at index 0.
    chat = openChat(11);
    EXPECT_EQ(chat->composer()->text(), QString());
    EXPECT_EQ(chat->messages()->data(chat->messages()->index(0), MessageListModel::TextRole).toString(),
              QStringLiteral("on its way"));
}

TEST_F(ComposerControllerTest, aChatThatCannotBeCreatedKeepsTheMessage) {
    const auto unsaved = std::make_shared<Chat>(*UserManager::defaultManager().getById(2));
    const auto chat = openChat(0, unsaved);
    // A status code other than 0 refuses the request. No answer is queued for the creation, so it
    // receives this one.
    server->setAnswer(R"({"status":{"code":1200}})");
    chat->composer()->setText(QStringLiteral("hello"));
    LogCapture log;
    awaitTask(chat->composer()->sendMessage());
    EXPECT_EQ(chat->chatId(), 0);
    EXPECT_EQ(chat->composer()->text(), QStringLiteral("hello"));
    EXPECT_TRUE(log.lines().contains(QStringLiteral("Could not create chat!")));
    // Without an ID there is no chat to post to, so the message must stay in the field as its only
    // copy.
    EXPECT_TRUE(posts().empty());
}

// A file over the service's limit is named in the composer with its size, in the user's language;
// the files that fit stay chosen.
TEST_F(ComposerControllerTest, aFileTooLargeToSendIsNamedWithItsSizeAndTheOthersStay) {
    QTemporaryDir folder;
    // Resizing gives the file its length without writing its content, so a large file costs next
    // to nothing.
    const auto sparse = [&](const char *name, qint64 size) {
        QFile file(folder.filePath(QString::fromLatin1(name)));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly) && file.resize(size));
        return QUrl::fromLocalFile(file.fileName());
    };
    // 25.7 * 1024 * 1024 is 26,948,403 bytes after truncation. The expected "25.7 MB" therefore
    // counts 1,048,576 bytes to the megabyte; counted in millions it would read 26.9.
    const QUrl large = sparse("file.bin", qint64(25.7 * 1024 * 1024));
    const QUrl small = sparse("notes.txt", 10);
    const auto chat = openChat(11);
    ComposerController &composer = *chat->composer();
    EXPECT_TRUE(composer.filesError().isEmpty());

    composer.dropFiles({large, small});
    EXPECT_EQ(composer.filesError(),
              QStringLiteral("file.bin is too large to send (25.7 MB; at most 25 MB)"));
    EXPECT_EQ(composer.files().getSelectedFilenames(), QStringList{"notes.txt"});

    // A drop that fits says nothing more; one in German says it in German.
    composer.dropFiles({small});
    EXPECT_TRUE(composer.filesError().isEmpty());
    useLanguage(QStringLiteral("de_DE"));
    composer.dropFiles({large});
    EXPECT_EQ(composer.filesError(),
              QStringLiteral("file.bin ist zu groß zum Senden (25,7 MB; höchstens 25 MB)"));
    // notes.txt was dropped twice and is listed twice, so repeated files are not merged. The
    // refused German drop left the list as it was.
    EXPECT_EQ(composer.files().getSelectedFilenames(), (QStringList{"notes.txt", "notes.txt"}));
    useLanguage(QStringLiteral("en_US"));

    composer.clearFiles();
    EXPECT_TRUE(composer.filesError().isEmpty());
}

TEST_F(ComposerControllerTest, theFilesBarNamesOneFileOrCountsThem) {
    const auto chat = openChat(11);
    ComposerController &composer = *chat->composer();
    QSignalSpy changed(&composer, &ComposerController::filesChanged);
    // The files need not exist, since the label is made from the names alone.
    composer.dropFiles({QUrl::fromLocalFile(QStringLiteral("/tmp/a.pdf"))});
    EXPECT_EQ(composer.filesLabel(), QStringLiteral("a.pdf"));
    composer.dropFiles({QUrl::fromLocalFile(QStringLiteral("/tmp/b.pdf"))});
    EXPECT_EQ(composer.filesLabel(), QStringLiteral("2 file attachments"));
    useLanguage(QStringLiteral("de_DE"));
    // The label follows the language at the time it is read, without another drop.
    EXPECT_EQ(composer.filesLabel(), QStringLiteral("2 Dateianhänge"));
    useLanguage(QStringLiteral("en_US"));
    // One signal for each of the two drops and none for the language changes. Counted before
    // clearFiles, which changes the files again.
    EXPECT_EQ(changed.count(), 2);
    composer.clearFiles();
    EXPECT_FALSE(composer.hasFiles());
}

// Typing keeps the text and the quote as the chat's draft on disk shortly after the last change,
// with no screen closed and no quit, so that a crash loses nothing. (How soon is the composer's
// save delay; a wall clock on a loaded machine cannot tell it.)
TEST_F(ComposerControllerTest, theTextAndQuoteReachTheDiskWithoutAQuit) {
    QTemporaryDir stateDir;
    LocalStore &localStore = LocalStore::defaultStore();
    localStore.setRoot(stateDir.path());
    // The account has to be open before its directory is asked for, as the outbox path is built
    // from it.
    ASSERT_TRUE(awaitTask(localStore.openAccount(QStringLiteral("chat.example.org"), 7)).opened);
    const QString outbox = AccountFiles::outboxPath(localStore.accountDirectory());
    // Reads the database through a connection of its own, so it sees what was committed to disk
    // and not what the store holds in memory. The result joins text and quote, such as "tea at|5";
    // a missing file, table or row gives an empty string.
    const auto storedDraft = [&] {
        sqlite3 *db = nullptr;
        QString found;
        if (sqlite3_open_v2(QFile::encodeName(outbox).constData(), &db, SQLITE_OPEN_READONLY, nullptr) ==
            SQLITE_OK) {
            sqlite3_stmt *read = nullptr;
            // ifnull is needed because joining a NULL quote would make the whole result NULL and
            // hide a draft that has text alone.
            if (sqlite3_prepare_v2(db,
                                   "SELECT text || '|' || ifnull(quote_id, '') FROM draft WHERE chat_id = 11",
                                   -1, &read, nullptr) == SQLITE_OK &&
                sqlite3_step(read) == SQLITE_ROW)
                found = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(read, 0)));
            // Accepts the null statement that a failed prepare leaves behind.
            sqlite3_finalize(read);
        }
        // Also needed when opening failed, as SQLite usually hands out a handle even then.
        sqlite3_close(db);
        return found;
    };

    const auto chat = openChat(11);
    ComposerController &composer = *chat->composer();
    composer.setText(QStringLiteral("tea"));
    composer.setText(QStringLiteral("tea at"));
    composer.quote(5);
    // Waits for the final state, so a save of the earlier "tea" or of the text without its quote
    // does not end the wait.
    ASSERT_TRUE(QTest::qWaitFor([&] { return storedDraft() == QStringLiteral("tea at|5"); }, 5000));

    // Emptying the field and dropping the quote removes it the same way.
    composer.setText(QString());
    // Both have to go: a quote left alone would still keep a row, read as "|5".
    composer.clearQuote();
    ASSERT_TRUE(QTest::qWaitFor([&] { return storedDraft().isEmpty(); }, 5000));
    // The store is shared by the whole process, so it lets go of the account before the temporary
    // directory under it is removed.
    localStore.shutdown();
}

TEST_F(ComposerControllerTest, aDraftWithAQuoteComesBackWithItsQuote) {
    // Stored before the chat opens, because the composer takes up the draft on opening.
    MessageManager::defaultManager().setDraft(11, QStringLiteral("as you said"), 5);
    const auto chat = openChat(11);
    EXPECT_EQ(chat->composer()->text(), QStringLiteral("as you said"));
    // Message 5 itself was never fetched here, so the ID is what must come back, not the quoted
    // text.
    EXPECT_EQ(chat->composer()->quotedMessageId(), 5);
}

} // namespace
