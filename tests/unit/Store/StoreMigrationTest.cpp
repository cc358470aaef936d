/*
 * Checks that stored databases survive being opened by the current code and that schema steps
 * apply whole or not at all. The parameterized test rebuilds both files from SQL dumps, opens them
 * through the store, compares the contents, then reads the versions left on disk. The plain tests
 * tie the dumps to the current schema versions and run migrate on a small schema with a broken
 * second step.
 */
#include "StoreFixture.h"

#include "Store/SqliteConnection.h"
#include "Store/StoreSchemas.h"

#include <QDir>

namespace {

// An unreadable file gives an empty array, just like an empty one, so callers test for emptiness
// to catch a missing dump.
QByteArray fixture(const QString &name) {
    QFile file(QStringLiteral(TAVUNA_SOURCE_DIR "/tests/fixtures/store/") + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Every schema version that was ever released has its kept dump; a new version adds its own here.
struct KeptVersion {
    int version;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// KeptVersion; otherwise failures show raw bytes.
void PrintTo(const KeptVersion &value, std::ostream *out) {
    *out << "version " << value.version;
}

class StoreMigrationTest : public StoreFixture, public ::testing::WithParamInterface<KeptVersion> {
protected:
    // Must run before open, so that the store meets existing files. One version number picks both
    // dumps: version 1 needs cache-v1.sql and outbox-v1.sql. The directory comes first because
    // SQLite does not create it.
    void restoreDumps() {
        const QString suffix = QStringLiteral("-v%1.sql").arg(GetParam().version);
        ASSERT_TRUE(QDir().mkpath(directory()));
        const QByteArray cacheDump = fixture(QStringLiteral("cache") + suffix);
        const QByteArray outboxDump = fixture(QStringLiteral("outbox") + suffix);
        ASSERT_FALSE(cacheDump.isEmpty());
        ASSERT_FALSE(outboxDump.isEmpty());
        ASSERT_TRUE(runSql(cacheFile(), cacheDump));
        ASSERT_TRUE(runSql(outboxFile(), outboxDump));
        // The helpers set no version, so the dump itself has to carry its user_version.
        ASSERT_EQ(queryInteger(cacheFile(), "PRAGMA user_version"), GetParam().version);
    }
};

TEST_P(StoreMigrationTest, AKeptDumpOpensWithEverythingItHeld) {
    restoreDumps();
    const StartSnapshot snapshot = open();
    // A rebuilt cache would not show that the old contents were carried over, so this flag is
    // checked before them.
    EXPECT_FALSE(snapshot.cacheRebuilt);
    EXPECT_FALSE(snapshot.outboxReadOnly);
    // Fatal, because the indexing below would run past the end of a shorter list.
    ASSERT_EQ(snapshot.chats.size(), 2);
    EXPECT_EQ(snapshot.chats[0].id, 11);
    EXPECT_EQ(snapshot.chats[1].id, 12);
    EXPECT_EQ(snapshot.users.size(), 2);
    ASSERT_EQ(snapshot.drafts.size(), 2);
    EXPECT_EQ(snapshot.drafts[0].text, QStringLiteral("See you at ten"));
    EXPECT_EQ(snapshot.drafts[0].quoteId, 101);
    // A draft without a quote must come back as no value, not as 0.
    EXPECT_EQ(snapshot.drafts[1].quoteId, std::nullopt);

    const QList<CachedMessage> messages = awaitTask(store().newestMessages(11, 50));
    // The limit of 50 is well above the two messages expected, so it cannot hide extra ones.
    ASSERT_EQ(messages.size(), 2);
    EXPECT_EQ(messages[0].id, 102);
    EXPECT_EQ(awaitTask(store().searchMessages(QStringLiteral("bridge"), 10)), QList<qint64>{101});
    EXPECT_EQ(awaitTask(store().meta(QStringLiteral("lastFullFetch"))), QByteArray("1767168000000"));
    // Shutting down first means the versions below are read from what the store left on disk.
    store().shutdown();

    EXPECT_EQ(queryInteger(cacheFile(), "PRAGMA user_version"), latestVersion(StoreSchemas::cache()));
    EXPECT_EQ(queryInteger(outboxFile(), "PRAGMA user_version"), latestVersion(StoreSchemas::outbox()));
}

// A new dump is opened only once its version is added to these values. The generated names, such
// as Version1, must be unique.
INSTANTIATE_TEST_SUITE_P(Versions, StoreMigrationTest, ::testing::Values(KeptVersion{1}),
                         [](const auto &info) { return "Version" + std::to_string(info.param.version); });

// Every dump ends at its version: the newest kept dump is the current schema, so a step added
// without its dump fails here.
TEST(StoreSchemaTest, TheNewestKeptDumpIsTheCurrentVersion) {
    // Each schema is checked against its own latest version: if the cache reaches 2, cache-v2.sql
    // must exist and have content.
    EXPECT_FALSE(
        fixture(QStringLiteral("cache-v%1.sql").arg(latestVersion(StoreSchemas::cache()))).isEmpty());
    EXPECT_FALSE(
        fixture(QStringLiteral("outbox-v%1.sql").arg(latestVersion(StoreSchemas::outbox()))).isEmpty());
}

TEST(StoreSchemaTest, EachStepLeavesItsVersionAndAFailingStepLeavesTheOneBefore) {
    QTemporaryDir workspace;
    const QString path = workspace.filePath(QStringLiteral("steps.db"));
    // The second step creates b before it fails on the missing table, so there is a real change to
    // undo.
    const SchemaSteps steps{"CREATE TABLE a(x)", "CREATE TABLE b(y); INSERT INTO nowhere VALUES(1)"};
    {
        // The inner scope closes this connection before the file is read again below.
        SqliteConnection connection(path, SqliteConnection::Mode::readWrite);
        EXPECT_THROW(migrate(connection, steps), SqliteError);
    }
    EXPECT_EQ(StoreFixture::queryInteger(path, "PRAGMA user_version"), 1);
    // Expecting 0 also shows that the query ran, since a failed one returns -1.
    EXPECT_EQ(StoreFixture::queryInteger(path, "SELECT count(*) FROM sqlite_schema WHERE name = 'b'"), 0);
}

} // namespace
