/*
 * Changes the store's files between two starts and checks what the next start makes of them. Each
 * test fills the store, shuts it down, alters a file and opens again. A cache that cannot be used
 * is set aside under the suffix ".damaged" and begun empty, since a fetch can fill it again. The
 * outbox holds drafts that exist nowhere else, so it is read where possible and otherwise left
 * untouched.
 */
#include "StoreFixture.h"

#include <QFile>

namespace {

// A file that cannot be opened gives the same empty array as an empty one, so callers check the
// size or compare with known content.
QByteArray contentOf(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// ReadWrite keeps the existing content, where WriteOnly alone would truncate the file before the
// bytes are written.
bool overwrite(const QString &path, qint64 offset, const QByteArray &bytes) {
    QFile file(path);
    return file.open(QIODevice::ReadWrite) && file.seek(offset) && file.write(bytes) == bytes.size();
}

enum class Damage { overwrittenHeader, flippedPage, cutWal };

struct DamageCase {
    const char *name;
    Damage damage;
    // Whether the file must be started anew; a cut WAL only loses its unfinished tail.
    bool rebuilt;
};

void PrintTo(const DamageCase &value, std::ostream *out) {
    *out << value.name;
}

// prepare() must run before damage(), which needs the finished files and, for the cut WAL, the
// copies taken here. The ASSERT macros in these helpers leave only the helper, not the test that
// called it.
class CacheDamageTest : public StoreFixture, public ::testing::WithParamInterface<DamageCase> {
protected:
    // A cache with 300 chats and an outbox with one draft; for the cut WAL, the files as a kill -9
    // leaves them (the WAL not yet folded into the database).
    void prepare() {
        open();
        store().putRecords(CachedKind::chat, chats(300));
        store().saveDraft({4, QStringLiteral("must survive"), 12});
        awaitTask(store().records(CachedKind::chat));
        if (GetParam().damage == Damage::cutWal) {
            // Copied while the store is open, because a clean shutdown folds the WAL into the
            // database and removes it.
            killedCache = contentOf(cacheFile());
            killedWal = contentOf(cacheFile() + "-wal");
            ASSERT_GT(killedWal.size(), 8192);
        }
        store().shutdown();
        draftsBefore = queryInteger(outboxFile(), "SELECT count(*) FROM draft");
        ASSERT_EQ(draftsBefore, 1);
    }

    void damage() {
        switch (GetParam().damage) {
        case Damage::overwrittenHeader:
            // The first 100 bytes are SQLite's file header; without it the file is not recognised
            // as a database.
            ASSERT_TRUE(overwrite(cacheFile(), 0, QByteArray(100, '\x5a')));
            break;
        case Damage::flippedPage: {
            const qint64 page =
                queryInteger(cacheFile(), "SELECT rootpage FROM sqlite_schema WHERE name = 'chat'");
            const qint64 pageSize = queryInteger(cacheFile(), "PRAGMA page_size");
            // Page 1 holds the header and the schema. Damage there would repeat the header case;
            // here the file must still look like a database.
            ASSERT_GT(page, 1);
            // SQLite counts pages from 1, so page 3 with a size of 4096 starts at byte 8192.
            QByteArray bytes = contentOf(cacheFile()).mid((page - 1) * pageSize, pageSize);
            for (char &byte : bytes)
                byte = char(~byte);
            ASSERT_TRUE(overwrite(cacheFile(), (page - 1) * pageSize, bytes));
            break;
        }
        case Damage::cutWal: {
            // After the shutdown this file holds all chats, so it is replaced by the copy from
            // before the WAL was folded in.
            QFile::remove(cacheFile());
            QFile cache(cacheFile());
            ASSERT_TRUE(cache.open(QIODevice::WriteOnly));
            cache.write(killedCache);
            cache.close();
            QFile wal(cacheFile() + "-wal");
            ASSERT_TRUE(wal.open(QIODevice::WriteOnly));
            // A WAL has a 32-byte header and frames of 24 bytes plus a page. Four frames of
            // 4096-byte pages make 16512 bytes; the cut at 8263 falls 9 bytes short of the second
            // frame's end.
            wal.write(killedWal.left(killedWal.size() / 2 + 7)); // ends inside a frame
            break;
        }
        }
    }

    QByteArray killedCache;
    QByteArray killedWal;
    qint64 draftsBefore = 0;
};

TEST_P(CacheDamageTest, TheCacheOpensAgainAndTheOutboxIsUntouched) {
    prepare();
    damage();

    const StartSnapshot snapshot = open();
    EXPECT_TRUE(snapshot.opened);
    EXPECT_EQ(snapshot.cacheRebuilt, GetParam().rebuilt);
    if (GetParam().rebuilt) {
        EXPECT_TRUE(snapshot.chats.isEmpty());
        EXPECT_TRUE(QFile::exists(cacheFile() + ".damaged")); // kept for a look, out of the way
    } else {
        // How many chats survive depends on where the cut falls, so only the upper bound is
        // certain.
        EXPECT_LE(snapshot.chats.size(), 300);
    }
    ASSERT_EQ(snapshot.drafts.size(), 1);
    EXPECT_EQ(snapshot.drafts[0].text, QStringLiteral("must survive"));
    EXPECT_EQ(snapshot.drafts[0].quoteId, 12);

    // The cache works as before: a fetch fills it again.
    store().putRecords(CachedKind::chat, chats(3, 1000));
    // Ids from 1000 on do not collide with 1 to 300. Chats that survived a cut WAL may still be
    // there, hence at least 3.
    EXPECT_GE(awaitTask(store().records(CachedKind::chat)).size(), 3);
    store().shutdown();
    EXPECT_EQ(queryInteger(cacheFile(), "SELECT quick_check = 'ok' FROM pragma_quick_check"), 1);
}

INSTANTIATE_TEST_SUITE_P(Damages, CacheDamageTest,
                         ::testing::Values(DamageCase{"OverwrittenHeader", Damage::overwrittenHeader, true},
                                           DamageCase{"FlippedPage", Damage::flippedPage, true},
                                           DamageCase{"CutWal", Damage::cutWal, false}),
                         [](const auto &info) { return std::string(info.param.name); });

class StoreVersionTest : public StoreFixture {};

TEST_F(StoreVersionTest, ACacheFromALaterVersionIsStartedAnew) {
    open();
    store().putRecords(CachedKind::chat, chats(5));
    store().saveDraft({1, QStringLiteral("kept"), std::nullopt});
    store().shutdown();
    ASSERT_TRUE(runSql(cacheFile(), "PRAGMA user_version = 99"));

    const StartSnapshot snapshot = open();
    EXPECT_TRUE(snapshot.cacheRebuilt);
    EXPECT_TRUE(snapshot.chats.isEmpty());
    EXPECT_EQ(snapshot.drafts.size(), 1);
    store().shutdown();
    EXPECT_EQ(queryInteger(cacheFile(), "PRAGMA user_version"), 1);
    // The old file still says 99, so it was moved aside and not rewritten.
    EXPECT_EQ(queryInteger(cacheFile() + ".damaged", "PRAGMA user_version"), 99);
}

TEST_F(StoreVersionTest, AnOutboxFromALaterVersionIsReadButNeverWritten) {
    open();
    store().saveDraft({1, QStringLiteral("from the future"), std::nullopt});
    store().shutdown();
    ASSERT_TRUE(runSql(outboxFile(), "PRAGMA user_version = 99"));

    const StartSnapshot snapshot = open();
    EXPECT_TRUE(snapshot.outboxReadOnly);
    ASSERT_EQ(snapshot.drafts.size(), 1);
    EXPECT_EQ(snapshot.drafts[0].text, QStringLiteral("from the future"));
    // One save would delete a row and the other would add one, so the counts below catch either
    // kind of write.
    store().saveDraft({1, QString(), std::nullopt});
    store().saveDraft({2, QStringLiteral("new"), std::nullopt});
    store().shutdown();

    EXPECT_EQ(queryInteger(outboxFile(), "PRAGMA user_version"), 99);
    EXPECT_EQ(queryInteger(outboxFile(), "SELECT count(*) FROM draft WHERE chat_id = 1"), 1);
    EXPECT_EQ(queryInteger(outboxFile(), "SELECT count(*) FROM draft WHERE chat_id = 2"), 0);
}

TEST_F(StoreVersionTest, AnOutboxThatIsNoDatabaseIsLeftAsItIs) {
    open();
    store().shutdown();
    const QByteArray garbage(5000, '\x17');
    QFile::remove(outboxFile());
    {
        // The block closes the file, and so flushes it, before the store opens it.
        QFile outbox(outboxFile());
        ASSERT_TRUE(outbox.open(QIODevice::WriteOnly));
        outbox.write(garbage);
    }
    const StartSnapshot snapshot = open();
    EXPECT_TRUE(snapshot.opened);
    EXPECT_TRUE(snapshot.drafts.isEmpty());
    store().saveDraft({1, QStringLiteral("only in memory"), std::nullopt});
    store().putRecords(CachedKind::chat, chats(2));
    EXPECT_EQ(awaitTask(store().records(CachedKind::chat)).size(), 2); // the cache still works
    store().shutdown();
    EXPECT_EQ(contentOf(outboxFile()), garbage);
}

} // namespace
