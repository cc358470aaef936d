// A start with a known account begins with what the store kept: the chat opened last has its
// newest page before the service answers, a long chat list shows its top first and the rest on
// later turns, and an account named on the command line (--user, no stored credentials) opens its
// store as one with stored credentials does.
#include "LoginManagerServiceFixture.h"
#include "SwitchableRelay.h"

#include "Entities/Chat.h"
#include "Entities/Message.h"
#include "EntityManagers/ChatManager.h"
#include "EntityManagers/DetachedTask.h"
#include "EntityManagers/EntityManager.h"
#include "EntityManagers/MessageManager.h"
#include "Session/AccountStore.h"
#include "Session/LoginManager.h"
#include "Session/StartupOptions.h"
#include "Store/AccountFiles.h"
#include "Store/CacheDatabase.h"
#include "Store/LocalStore.h"
#include "Store/PendingWrites.h"

#include <QCommandLineParser>
#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>

namespace {

class StartFromStoreServiceTest : public LoginManagerServiceFixture {
protected:
    void SetUp() override {
        LoginManagerServiceFixture::SetUp();
        store.setRoot(stateDir.filePath(QStringLiteral("accounts")));
        relay = connectClientThroughRelay(*service);
    }
    void TearDown() override {
        EntityManager::defaultManager().clearAll();
        store.shutdown();
        relay.reset();
        LoginManagerServiceFixture::TearDown();
    }

    void storeCredentials() {
        auto &settings = SettingsManager::defaultManager();
        settings.setValue(SettingsManager::usernameKey, username(0));
        settings.setValue(SettingsManager::passwordKey, password(0));
    }
    bool signIn() {
        return awaitTask(LoginManager::defaultManager().login(username(0), password(0))).success();
    }
    // Ends this run as a quit does and forgets what memory held; the service is away at the next start.
    void restartOffline() {
        relay->cutOff();
        ASSERT_TRUE(store.shutdown());
        EntityManager::defaultManager().clearAll();
        EntityManager::defaultManager().setOpenChatId(std::nullopt);
    }
    static std::vector<qint64> messageIds(qint64 chatId) {
        std::vector<qint64> ids;
        for (const MessagePtr &message : MessageManager::defaultManager().getAllMessagesOrdered(chatId))
            ids.push_back(message->id());
        return ids;
    }
    // Opens the chat as its screen does: the kept page, then the service's.
    static void openAndClose(qint64 chatId) {
        EntityManager::defaultManager().setOpenChatId(chatId);
        ASSERT_TRUE(awaitTask(MessageManager::defaultManager().fetchMessagesAfterCached(chatId)).success());
        EntityManager::defaultManager().setOpenChatId(std::nullopt);
    }

    // Signs in, keeps the service's chats, and adds `count` copies of one of them to the cache (ids
    // from copyIdsFrom, older than every chat of the service). Returns the service's chat count.
    int keepChatsAndCopies(int count) {
        storeCredentials();
        EXPECT_TRUE(signIn());
        EXPECT_TRUE(awaitTask(EntityManager::defaultManager().fetchAll()));
        const int serviceChats = int(ChatManager::defaultManager().updateOrderedEntities().size());
        restartOffline();
        const QDir accounts(stateDir.filePath(QStringLiteral("accounts")));
        const QStringList directories = accounts.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        EXPECT_EQ(directories.size(), 1);
        CacheDatabase cache;
        EXPECT_FALSE(cache.open(AccountFiles::cachePath(accounts.filePath(directories.value(0)))));
        const QList<CachedRecord> kept = cache.chats();
        EXPECT_EQ(int(kept.size()), serviceChats);
        if (kept.isEmpty())
            return 0;
        const QJsonObject model = QJsonDocument::fromJson(kept.first().json).object();
        PendingCacheWrites writes;
        for (int index = 0; index < count; ++index) {
            QJsonObject copy = model;
            const qint64 id = copyIdsFrom + index;
            copy.insert(QStringLiteral("id"), id);
            copy.insert(QStringLiteral("name"), QStringLiteral("Kept copy %1").arg(index));
            // Older than every chat of the service, so listed after them.
            copy.remove(QStringLiteral("lastMessage"));
            copy.insert(QStringLiteral("chatSortTimestamp"), qint64(1000) + index);
            writes.records[CachedKind::chat].insert(
                id,
                CachedRecord{id, QJsonDocument(copy).toJson(QJsonDocument::Compact), qint64(1000) + index});
        }
        cache.write(writes);
        cache.close();
        return serviceChats;
    }
    static int chatCount() { return int(ChatManager::defaultManager().updateOrderedEntities().size()); }

    static constexpr qint64 copyIdsFrom = 1000000;
    LocalStore &store = LocalStore::defaultStore();
    QTemporaryDir stateDir;
    std::unique_ptr<SwitchableRelay> relay;
};

TEST_F(StartFromStoreServiceTest, TheChatOpenedLastHasItsNewestPageBeforeTheServiceAnswers) {
    storeCredentials();
    ASSERT_TRUE(signIn());
    ASSERT_TRUE(awaitTask(EntityManager::defaultManager().fetchAll()));
    const QList<ChatPtr> chats = ChatManager::defaultManager().updateOrderedEntities();
    ASSERT_GE(chats.size(), 2);
    const qint64 earlier = chats.at(0)->id();
    const qint64 last = chats.at(1)->id();
    openAndClose(earlier);
    openAndClose(last);
    const std::vector<qint64> seen = messageIds(last);
    ASSERT_FALSE(seen.empty());

    restartOffline();
    ASSERT_TRUE(messageIds(last).empty());
    ASSERT_TRUE(awaitTask(AccountStore::openLastAccount()));
    EXPECT_EQ(messageIds(last), seen) << "the page of the chat opened last, as it was";
    EXPECT_TRUE(messageIds(earlier).empty()) << "other chats are read when they open";
}

TEST_F(StartFromStoreServiceTest, ALongChatListShowsItsTopFirstAndTheRestOnLaterTurns) {
    const int copies = 500;
    const int serviceChats = keepChatsAndCopies(copies);
    ASSERT_GT(serviceChats, 0);
    int firstShown = -1;
    bool newestFirst = false;
    const QMetaObject::Connection first =
        QObject::connect(&ChatManager::defaultManager(), &ChatManager::chatsChanged, [&] {
            if (firstShown >= 0)
                return;
            firstShown = chatCount();
            // The service's chats are the newest: all of them are in the first batch.
            const QList<ChatPtr> shown = ChatManager::defaultManager().updateOrderedEntities();
            newestFirst =
                std::all_of(shown.begin(), shown.begin() + std::min(serviceChats, int(shown.size())),
                            [](const ChatPtr &chat) { return chat->id() < copyIdsFrom; });
        });
    ASSERT_TRUE(awaitTask(AccountStore::openLastAccount()));
    QObject::disconnect(first);
    EXPECT_GE(firstShown, serviceChats);
    EXPECT_LT(firstShown, serviceChats + copies) << "the first frame waits for no more than its rows";
    EXPECT_TRUE(newestFirst);
    EXPECT_EQ(chatCount(), serviceChats + copies) << "every kept chat, once the start is done";
}

TEST_F(StartFromStoreServiceTest, AChatTheServiceSentMeanwhileIsNotReplacedByItsKeptCopy) {
    const int serviceChats = keepChatsAndCopies(500);
    ASSERT_GT(serviceChats, 0);
    // One of the last copies, as if the service had sent it before the store was read that far.
    const QList<ChatPtr> none = ChatManager::defaultManager().updateOrderedEntities();
    ASSERT_TRUE(none.isEmpty());
    QJsonObject arrived{{QStringLiteral("id"), copyIdsFrom + 499},
                        {QStringLiteral("name"), QStringLiteral("Sent by the service")}};
    ASSERT_TRUE(ChatManager::defaultManager().parseChat(arrived));
    ASSERT_TRUE(awaitTask(AccountStore::openLastAccount()));
    const ChatPtr chat = ChatManager::defaultManager().getById(copyIdsFrom + 499);
    ASSERT_TRUE(chat);
    EXPECT_EQ(chat->name(), QStringLiteral("Sent by the service"));
    EXPECT_EQ(chatCount(), serviceChats + 500);
}

TEST_F(StartFromStoreServiceTest, ASignOutDuringTheLaterTurnsShowsNothingMoreOfTheAccount) {
    const int copies = 500;
    const int serviceChats = keepChatsAndCopies(copies);
    ASSERT_GT(serviceChats, 0);
    int firstShown = -1;
    const QMetaObject::Connection first =
        QObject::connect(&ChatManager::defaultManager(), &ChatManager::chatsChanged, [&] {
            if (firstShown >= 0)
                return;
            firstShown = chatCount();
            startDetached(AccountStore::wipe(), QStringLiteral("signing out"));
        });
    EXPECT_FALSE(awaitTask(AccountStore::openLastAccount()));
    QObject::disconnect(first);
    ASSERT_GE(firstShown, serviceChats);
    EXPECT_EQ(chatCount(), firstShown) << "no chat of the account after it signed out";
    EXPECT_LT(chatCount(), serviceChats + copies);
}

TEST_F(StartFromStoreServiceTest, AnAccountNamedForTheRunOpensItsStoreAtTheNextStart) {
    // Each run as the command line sets it up: the user for this run only, the password from the
    // environment, nothing stored.
    const auto startWithUserOption = [this] {
        QCommandLineParser parser;
        StartupOptions::addOptions(parser);
        ASSERT_TRUE(parser.parse({QStringLiteral("tavuna"), QStringLiteral("--user"), username(0)}));
        QProcessEnvironment environment;
        environment.insert(StartupOptions::passwordVariable, password(0));
        ASSERT_EQ(StartupOptions::apply(parser, environment), QString());
        ASSERT_TRUE(awaitTask(SettingsManager::defaultManager().load()));
        ASSERT_TRUE(SettingsManager::defaultManager().hasLoginCredentials());
    };
    startWithUserOption();
    ASSERT_FALSE(awaitTask(AccountStore::openLastAccount())) << "no account known yet";
    ASSERT_TRUE(signIn());
    ASSERT_TRUE(awaitTask(EntityManager::defaultManager().fetchAll()));
    const int chatCount = int(ChatManager::defaultManager().updateOrderedEntities().size());
    ASSERT_GT(chatCount, 0);

    restartOffline();
    startWithUserOption();
    ASSERT_TRUE(awaitTask(AccountStore::openLastAccount()));
    EXPECT_EQ(int(ChatManager::defaultManager().updateOrderedEntities().size()), chatCount);
    EXPECT_FALSE(signIn()) << "the service is away: all of it came from the store";
}

} // namespace
