/*
 * Drives the store through its own calls and through its files on disk. Tests write chats, drafts
 * and messages, then check the result in the snapshot of a later start, in a query to the running
 * store, or directly in the SQLite files. Chat records go to the cache database and drafts to the
 * outbox, so the two are checked apart. A read such as records() first pushes waiting writes to
 * disk, so tests of the flush delay or of quitting query the files instead, and others await such
 * a read when they need the data on disk.
 */
#include "StoreFixture.h"

#include <QDir>
#include <QDirIterator>
#include <QJsonDocument>
#include <QJsonObject>
#include <sys/stat.h>

namespace {

// Returns the permission bits of the path itself, without following a symbolic link. A missing
// file gives -1, which equals no real mode, so a comparison with 0600 fails instead of passing
// unnoticed.
int modeOf(const QString &path) {
    struct stat status {};
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0)
        return -1;
    // The mask drops the file type but keeps setuid, setgid and sticky: a directory with st_mode
    // 040700 gives 0700.
    return status.st_mode & 07777;
}

// The text travels only inside the JSON, so a search can find its words only by way of the record.
// Id and time stand both in the JSON and in the fields beside it.
CachedMessage message(qint64 chatId, qint64 id, qint64 sent, const QString &text) {
    const QJsonObject json{{"id", id}, {"text", text}, {"sentTimestamp", sent}};
    return {chatId, id, sent, QJsonDocument(json).toJson(QJsonDocument::Compact)};
}

class LocalStoreTest : public StoreFixture {};

TEST_F(LocalStoreTest, WhatWasWrittenIsReadAtTheNextStartNewestChatFirst) {
    EXPECT_TRUE(open().opened);
    store().putRecords(CachedKind::chat, chats(3));
    store().putRecords(CachedKind::user, {{5, R"({"id":5})"}});
    store().saveDraft({2, QStringLiteral("half a thought"), 40});
    close();

    const StartSnapshot snapshot = open();
    ASSERT_EQ(snapshot.chats.size(), 3);
    EXPECT_EQ(snapshot.chats[0].id, 3);
    EXPECT_EQ(snapshot.chats[2].id, 1);
    // chats(1, 2) makes one chat starting at id 2, the middle one of the three, so its JSON must
    // come back byte for byte.
    EXPECT_EQ(snapshot.chats[1].json, chats(1, 2)[0].json);
    ASSERT_EQ(snapshot.users.size(), 1);
    ASSERT_EQ(snapshot.drafts.size(), 1);
    EXPECT_EQ(snapshot.drafts[0].text, QStringLiteral("half a thought"));
    EXPECT_EQ(snapshot.drafts[0].quoteId, 40);
    EXPECT_FALSE(snapshot.cacheRebuilt);
    EXPECT_FALSE(snapshot.outboxReadOnly);
}

TEST_F(LocalStoreTest, AnEmptiedDraftIsGone) {
    open();
    store().saveDraft({2, QStringLiteral("first"), std::nullopt});
    store().saveDraft({3, QStringLiteral("kept"), std::nullopt});
    // Saving an empty text without a quote deletes the chat's draft. The draft of chat 3 shows
    // that only the named chat is affected.
    store().saveDraft({2, QString(), std::nullopt});
    close();
    const StartSnapshot snapshot = open();
    ASSERT_EQ(snapshot.drafts.size(), 1);
    EXPECT_EQ(snapshot.drafts[0].chatId, 3);
}

// A draft must be on disk soon after it was handed over, whatever ends the process then.
TEST_F(LocalStoreTest, ADraftIsOnDiskWithoutAClose) {
    open();
    store().saveDraft({9, QStringLiteral("typed"), std::nullopt});
    // The query goes to the file while the store is still open. Closing first would write the
    // draft anyway and prove nothing about the delay.
    EXPECT_TRUE(within(200, [this] {
        return queryInteger(outboxFile(), "SELECT count(*) FROM draft WHERE chat_id = 9") == 1;
    }));
}

TEST_F(LocalStoreTest, CacheWritesReachTheDiskWithinTheFlushDelay) {
    open();
    store().putRecords(CachedKind::chat, chats(20));
    // Polls the file and not records(), because that call flushes by itself and would hide a flush
    // that never came.
    EXPECT_TRUE(
        within(1000, [this] { return queryInteger(cacheFile(), "SELECT count(*) FROM chat") == 20; }));
}

TEST_F(LocalStoreTest, OnlyTheLastWriteOfARecordCounts) {
    open();
    QList<CachedRecord> versions;
    for (int round = 0; round < 5; ++round)
        versions.append({1, QByteArray::number(round), round});
    // One batch holds id 1 five times, with JSON "0" to "4". The last entry must win, which is why
    // "4" is expected below.
    store().putRecords(CachedKind::chat, versions);
    store().putRecords(CachedKind::chat, chats(1, 2));
    // Chat 2 is put and removed before anything forces a flush, so the removal has to take effect
    // after the put, whether or not that was already written.
    store().removeRecords(CachedKind::chat, {2});
    const QList<CachedRecord> stored = awaitTask(store().records(CachedKind::chat));
    ASSERT_EQ(stored.size(), 1);
    EXPECT_EQ(stored[0].json, QByteArray("4"));
}

TEST_F(LocalStoreTest, MessagesComeNewestFirstAndEachChatKeepsItsNewestFiveHundred) {
    open();
    QList<CachedMessage> many;
    for (qint64 id = 1; id <= 520; ++id)
        many.append(message(1, id, 10 * id, QStringLiteral("note %1").arg(id)));
    // With time 5 this message is older than all of chat 1, whose times start at 10. A limit
    // counted over all chats together would drop it first; one counted per chat keeps it.
    many.append(message(2, 9001, 5, QStringLiteral("other chat")));
    store().putMessages(many);

    const QList<CachedMessage> newest = awaitTask(store().newestMessages(1, 50));
    ASSERT_EQ(newest.size(), 50);
    EXPECT_EQ(newest.first().id, 520);
    // Fifty messages counted down from 520 end at 520 - 49 = 471.
    EXPECT_EQ(newest.last().id, 471);
    EXPECT_EQ(newest.first().sentTimestamp, 5200);
    // Asks for more than may be kept, so the 500 comes from trimming and not from the query's
    // limit. Ids 1 to 20 are gone, 21 to 520 remain.
    EXPECT_EQ(awaitTask(store().newestMessages(1, 1000)).size(), 500);
    EXPECT_EQ(awaitTask(store().newestMessages(2, 50)).size(), 1);
    // The text index forgets what was trimmed.
    EXPECT_TRUE(awaitTask(store().searchMessages(QStringLiteral("\"note 3\""), 10)).isEmpty());
    // The inner quotes make a phrase of whole words. "note 3" therefore must not match the kept
    // "note 30" or "note 300", and "note 515" gives exactly one id.
    EXPECT_EQ(awaitTask(store().searchMessages(QStringLiteral("\"note 515\""), 10)), QList<qint64>{515});
}

TEST_F(LocalStoreTest, ASearchFindsWordsOfRemovedMessagesNoMore) {
    open();
    store().putMessages(
        {message(1, 10, 1, QStringLiteral("Café at noon")), message(1, 11, 2, QStringLiteral("later"))});
    // Matching ignores case and accents: "cafe" finds "Café".
    EXPECT_EQ(awaitTask(store().searchMessages(QStringLiteral("cafe"), 10)), QList<qint64>{10});
    store().removeMessages(1, {10});
    EXPECT_TRUE(awaitTask(store().searchMessages(QStringLiteral("cafe"), 10)).isEmpty());
    // A removed chat takes its messages and their words along.
    store().putRecords(CachedKind::chat, chats(1));
    // Message 11 is still stored in chat 1 at this point, so the removal has something to take
    // along. The chat record was put just before so that there is one to remove.
    store().removeRecords(CachedKind::chat, {1});
    EXPECT_TRUE(awaitTask(store().newestMessages(1, 10)).isEmpty());
    EXPECT_TRUE(awaitTask(store().searchMessages(QStringLiteral("later"), 10)).isEmpty());
    // A message edited on the service is found by its new words only.
    store().putMessages({message(2, 20, 1, QStringLiteral("first wording"))});
    EXPECT_EQ(awaitTask(store().searchMessages(QStringLiteral("first"), 10)), QList<qint64>{20});
    store().putMessages({message(2, 20, 1, QStringLiteral("second wording"))});
    EXPECT_TRUE(awaitTask(store().searchMessages(QStringLiteral("first"), 10)).isEmpty());
    // "wording" stands in both versions. The id must come back once, which also shows that the
    // edit replaced the old entry and did not add a second.
    EXPECT_EQ(awaitTask(store().searchMessages(QStringLiteral("wording"), 10)), QList<qint64>{20});
    // A query the index cannot parse finds nothing and harms nothing.
    EXPECT_TRUE(awaitTask(store().searchMessages(QStringLiteral("\"unclosed"), 10)).isEmpty());
}

// Even with a umask that leaves everything open, other local users can read none of it.
TEST_F(LocalStoreTest, TheDirectoryAndEveryFileAreClosedToOthers) {
    // The umask belongs to the whole process. It is cleared before the files are created, so their
    // modes depend on the store alone, and put back before the checks.
    const mode_t previous = ::umask(0);
    open();
    store().putRecords(CachedKind::chat, chats(2));
    store().saveDraft({1, QStringLiteral("private"), std::nullopt});
    awaitTask(store().records(CachedKind::chat)); // flushed: both files have their -wal and -shm
    ::umask(previous);

    EXPECT_EQ(modeOf(directory()), 0700);
    // SQLite keeps the -wal and -shm files beside a database in use and normally deletes them at
    // the last close, so the modes are read with the store still open.
    const QStringList files{QStringLiteral("cache.db"),      QStringLiteral("cache.db-wal"),
                            QStringLiteral("cache.db-shm"),  QStringLiteral("outbox.db"),
                            QStringLiteral("outbox.db-wal"), QStringLiteral("outbox.db-shm")};
    for (const QString &name : files)
        EXPECT_EQ(modeOf(directory() + QLatin1Char('/') + name), 0600) << name.toStdString();
}

TEST_F(LocalStoreTest, AFileLeftOpenToOthersIsNarrowedAtOpen) {
    open();
    close();
    // The file already exists when it is opened again, so a mode applied only at creation would
    // leave it at 0644.
    ASSERT_EQ(::chmod(QFile::encodeName(cacheFile()).constData(), 0644), 0);
    open();
    EXPECT_EQ(modeOf(cacheFile()), 0600);
}

TEST_F(LocalStoreTest, AWipeLeavesNothingOfTheAccount) {
    open();
    store().putRecords(CachedKind::chat, {{1, "canary-4711", 1}});
    store().putMessages({message(1, 1, 1, QStringLiteral("canary-4711"))});
    store().saveDraft({1, QStringLiteral("canary-4711"), std::nullopt});
    // Brings the marker text to disk before the wipe. Without it the search below could pass
    // because nothing had been written yet.
    awaitTask(store().records(CachedKind::chat));
    EXPECT_TRUE(awaitTask(store().wipeAccount()));

    EXPECT_FALSE(QFileInfo::exists(directory()));
    // Searches the whole workspace, hidden files included, and not just the account's directory,
    // so a copy left elsewhere is found too.
    QDirIterator files(workspace.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile file(files.next());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_FALSE(file.readAll().contains("canary-4711")) << file.fileName().toStdString();
    }
    // Writes after the wipe go nowhere, and a new start of the account begins empty.
    store().saveDraft({1, QStringLiteral("late"), std::nullopt});
    const StartSnapshot again = open();
    EXPECT_TRUE(again.chats.isEmpty());
    EXPECT_TRUE(again.drafts.isEmpty());
}

// An account is told apart by service and user id together; the name only labels the test case.
struct OtherAccount {
    const char *name;
    qint64 userId;
    QString service;
};

// GoogleTest finds this by argument type and prints the name in place of the raw bytes of the
// struct.
void PrintTo(const OtherAccount &value, std::ostream *out) {
    *out << value.name;
}

class SecondAccountTest : public StoreFixture, public ::testing::WithParamInterface<OtherAccount> {};

TEST_P(SecondAccountTest, SeesNothingOfTheFirst) {
    open(7, host);
    store().putRecords(CachedKind::chat, chats(4));
    store().saveDraft({1, QStringLiteral("for my eyes"), std::nullopt});
    close();

    const StartSnapshot other = open(GetParam().userId, GetParam().service);
    EXPECT_TRUE(other.opened);
    EXPECT_TRUE(other.chats.isEmpty());
    EXPECT_TRUE(other.drafts.isEmpty());
    // Uses the same chat id as the first account's draft. If the two shared a file, "theirs" would
    // replace "for my eyes".
    store().saveDraft({1, QStringLiteral("theirs"), std::nullopt});
    close();

    const StartSnapshot first = open(7, host);
    ASSERT_EQ(first.drafts.size(), 1);
    EXPECT_EQ(first.drafts[0].text, QStringLiteral("for my eyes"));
    EXPECT_EQ(first.chats.size(), 4);
}

// Each case changes one thing against user 7 on host: the user id, the service, or only a port
// added to the service. The names become part of the test names, so they must be unique and hold
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Accounts, SecondAccountTest,
                         ::testing::Values(OtherAccount{"OtherUser", 8, StoreFixture::host},
                                           OtherAccount{"OtherService", 7,
                                                        QStringLiteral("chat.example.net")},
                                           OtherAccount{"ServiceWithPort", 7, StoreFixture::host + ":8443"}),
                         [](const auto &info) { return std::string(info.param.name); });

// Opening another account while one is open closes the first with its writes.
TEST_F(LocalStoreTest, SwitchingAccountsKeepsTheFirstAccountsWrites) {
    open(7);
    store().saveDraft({1, QStringLiteral("mine"), std::nullopt});
    store().putRecords(CachedKind::chat, chats(2));
    open(8);
    close();
    const StartSnapshot first = open(7);
    EXPECT_EQ(first.drafts.size(), 1);
    EXPECT_EQ(first.chats.size(), 2);
}

TEST_F(LocalStoreTest, QuitWritesWhatWaitsWithinItsLimit) {
    open();
    store().putRecords(CachedKind::chat, chats(2000));
    store().saveDraft({3, QStringLiteral("at quit"), std::nullopt});
    // No read comes before this, so shutdown itself has to write what still waits. It returns true
    // when that was done within the given second.
    EXPECT_TRUE(store().shutdown(std::chrono::seconds(1)));
    EXPECT_EQ(queryInteger(cacheFile(), "SELECT count(*) FROM chat"), 2000);
    EXPECT_EQ(queryInteger(outboxFile(), "SELECT count(*) FROM draft"), 1);
}

// A fetch that answers while the store is still opening must not overwrite what the start reads.
TEST_F(LocalStoreTest, WritesMadeWhileOpeningComeAfterTheFirstRead) {
    open();
    store().putRecords(CachedKind::chat, chats(3));
    store().saveDraft({1, QStringLiteral("before"), std::nullopt});
    close();

    // Calls the store directly and keeps the task without awaiting it, so the next two writes are
    // handed over before the snapshot has been taken. Note the order of arguments: service first
    // here, user id first in the fixture's open().
    QCoro::Task<StartSnapshot> opening = store().openAccount(host, 7);
    store().removeRecords(CachedKind::chat, {1, 2, 3});
    store().saveDraft({1, QString(), std::nullopt});
    const StartSnapshot snapshot = awaitTask(std::move(opening));
    // Three chats and one draft are the state before the writes above. Had those run first, both
    // counts would be 0.
    EXPECT_EQ(snapshot.chats.size(), 3);
    EXPECT_EQ(snapshot.drafts.size(), 1);
    // They are written afterwards all the same.
    EXPECT_TRUE(awaitTask(store().records(CachedKind::chat)).isEmpty());
}

TEST_F(LocalStoreTest, NothingIsWrittenWhileNoAccountIsOpen) {
    store().saveDraft({1, QStringLiteral("nowhere"), std::nullopt});
    store().putRecords(CachedKind::chat, chats(1));
    // Writes without an account are dropped, not held for the next one, unlike writes made while
    // an account is opening.
    EXPECT_TRUE(open().drafts.isEmpty());
    EXPECT_TRUE(awaitTask(store().records(CachedKind::chat)).isEmpty());
}

} // namespace

TEST_F(LocalStoreTest, ASearchInOneChatGivesItsMatchingMessagesNewestFirstWithTheirRecords) {
    open();
    store().putMessages({message(1, 10, 100, QStringLiteral("bridge plans")),
                         message(1, 11, 300, QStringLiteral("the Bridge is closed")),
                         message(1, 12, 200, QStringLiteral("lunch")),
                         message(2, 13, 400, QStringLiteral("bridge in another chat"))});
    // The message of chat 2 is the newest match of all, so it would come first if the chat were
    // not part of the search. Among the others, time 300 comes before 100.
    const QList<CachedMessage> found = awaitTask(store().searchChatMessages(1, QStringLiteral("bridge"), 10));
    ASSERT_EQ(found.size(), 2);
    EXPECT_EQ(found.at(0).id, 11);
    EXPECT_EQ(found.at(0).chatId, 1);
    EXPECT_EQ(found.at(0).sentTimestamp, 300);
    EXPECT_TRUE(found.at(0).json.contains("the Bridge is closed"));
    EXPECT_EQ(found.at(1).id, 10);
    // The limit has to count matches within the chat. Applied earlier, it would spend its one
    // place on message 13 of chat 2 and leave nothing.
    EXPECT_EQ(awaitTask(store().searchChatMessages(1, QStringLiteral("bridge"), 1)).size(), 1);
    EXPECT_TRUE(awaitTask(store().searchChatMessages(3, QStringLiteral("bridge"), 10)).isEmpty());
    EXPECT_TRUE(awaitTask(store().searchChatMessages(1, QStringLiteral("\"unclosed"), 10)).isEmpty());
}

TEST_F(LocalStoreTest, ASearchOverAllChatsNamesEachMessagesChat) {
    open();
    store().putMessages({message(1, 10, 100, QStringLiteral("bridge plans")),
                         message(2, 13, 400, QStringLiteral("a bridge elsewhere")),
                         message(2, 14, 500, QStringLiteral("lunch"))});
    // Matches of different chats are merged into one order by time, 400 before 100, so each result
    // must carry its own chatId for the caller to tell them apart.
    const QList<CachedMessage> found = awaitTask(store().searchAllMessages(QStringLiteral("bridge"), 10));
    ASSERT_EQ(found.size(), 2);
    EXPECT_EQ(found.at(0).id, 13);
    EXPECT_EQ(found.at(0).chatId, 2);
    EXPECT_EQ(found.at(1).id, 10);
    EXPECT_EQ(found.at(1).chatId, 1);
    EXPECT_EQ(awaitTask(store().searchAllMessages(QStringLiteral("bridge"), 1)).size(), 1);
    EXPECT_TRUE(awaitTask(store().searchAllMessages(QStringLiteral("\"unclosed"), 10)).isEmpty());
}
