// A start with a known account begins with what the store kept: the chat opened last has its
// newest page before the service answers, and an account named on the command line (--user, no
// stored credentials) opens its store as one with stored credentials does.
#include "LoginManagerServiceFixture.h"
#include "SwitchableRelay.h"

#include "Entities/Chat.h"
#include "Entities/Message.h"
#include "EntityManagers/ChatManager.h"
#include "EntityManagers/EntityManager.h"
#include "EntityManagers/MessageManager.h"
#include "Session/AccountStore.h"
#include "Session/LoginManager.h"
#include "Session/StartupOptions.h"
#include "Store/LocalStore.h"

#include <QCommandLineParser>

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
