// The account's local store as the session drives it against the local service: opened at sign-in
// with the drafts it kept, filled with what the fetches bring, wiped at sign-out, and never showing
// one user's data to another.
#include "LoginManagerServiceFixture.h"

#include "Entities/Chat.h"
#include "Entities/Event.h"
#include "Entities/Message.h"
#include "Entities/Notification.h"
#include "EntityManagers/ChatManager.h"
#include "EntityManagers/EntityManager.h"
#include "EntityManagers/EventManager.h"
#include "EntityManagers/MessageManager.h"
#include "EntityManagers/NotificationManager.h"
#include "EntityManagers/UserManager.h"
#include "Session/LoginManager.h"
#include "Store/LocalStore.h"

#include <QFileInfo>

#include <algorithm>
#include <set>

namespace {

template <typename Pointers> std::set<qint64> idsOf(const Pointers &entities) {
    std::set<qint64> ids;
    for (const auto &entity : entities)
        ids.insert(entity->id());
    return ids;
}

template <typename Stored> std::set<qint64> storedIds(const QList<Stored> &rows) {
    std::set<qint64> ids;
    for (const Stored &row : rows)
        ids.insert(row.id);
    return ids;
}

class AccountStoreServiceTest : public LoginManagerServiceFixture {
protected:
    void SetUp() override {
        LoginManagerServiceFixture::SetUp();
        store.setRoot(stateDir.filePath(QStringLiteral("accounts")));
    }
    void TearDown() override {
        EntityManager::defaultManager().clearAll();
        store.shutdown();
        LoginManagerServiceFixture::TearDown();
    }

    bool signIn(std::size_t demoUser) {
        return awaitTask(LoginManager::defaultManager().login(username(demoUser), password(demoUser)))
            .success();
    }
    void signOut() {
        auto logout = []() -> QCoro::Task<bool> {
            co_await LoginManager::defaultManager().logout();
            co_return true;
        };
        awaitTask(logout());
    }
    // Ends this run's store as a quit does and forgets what memory held, as a new start would.
    void restart() {
        ASSERT_TRUE(store.shutdown());
        messages.clearDrafts();
    }

    LocalStore &store = LocalStore::defaultStore();
    MessageManager &messages = MessageManager::defaultManager();
    QTemporaryDir stateDir;
};

TEST_F(AccountStoreServiceTest, SigningInBringsBackTheDraftsOfTheLastRun) {
    ASSERT_TRUE(signIn(0));
    ASSERT_TRUE(store.isOpen());
    messages.setDraft(11, QStringLiteral("tomorrow?"), 3);
    restart();

    ASSERT_TRUE(signIn(0));
    EXPECT_EQ(messages.getMessageDraft(11), QStringLiteral("tomorrow?"));
    EXPECT_EQ(messages.getDraftQuote(11), 3);
}

TEST_F(AccountStoreServiceTest, SigningOutDeletesTheAccountsFilesAndDrafts) {
    ASSERT_TRUE(signIn(0));
    const QString directory = store.accountDirectory();
    messages.setDraft(11, QStringLiteral("private"), std::nullopt);
    ASSERT_TRUE(QFileInfo(directory).isDir());
    signOut();
    EXPECT_FALSE(QFileInfo::exists(directory));
    EXPECT_EQ(messages.getMessageDraft(11), QString());
    EXPECT_FALSE(store.isOpen());
}

// A second person signing in on the same machine, with or without the first signing out.
TEST_F(AccountStoreServiceTest, AnotherUserSeesNoneOfTheFirstUsersDrafts) {
    ASSERT_TRUE(signIn(0));
    const QString first = store.accountDirectory();
    messages.setDraft(11, QStringLiteral("mine"), std::nullopt);

    ASSERT_TRUE(signIn(1)); // no sign-out between
    EXPECT_NE(store.accountDirectory(), first);
    EXPECT_EQ(messages.getMessageDraft(11), QString());
    restart();
    ASSERT_TRUE(signIn(1));
    EXPECT_EQ(messages.getMessageDraft(11), QString());

    // The first user's draft is still theirs.
    restart();
    ASSERT_TRUE(signIn(0));
    EXPECT_EQ(messages.getMessageDraft(11), QStringLiteral("mine"));
}

// What the window would show after a full fetch and one opened chat is on disk after a quit: the
// chats, each with its newest message, the opened chat's page, the notifications and the events.
TEST_F(AccountStoreServiceTest, WhatTheFetchesBroughtIsOnDiskAfterAQuit) {
    ASSERT_TRUE(signIn(0));
    ASSERT_TRUE(awaitTask(EntityManager::defaultManager().fetchAll()));
    const QList<ChatPtr> chats = ChatManager::defaultManager().updateOrderedEntities();
    ASSERT_FALSE(chats.isEmpty());
    const std::set<qint64> notifications =
        idsOf(NotificationManager::defaultManager().updateOrderedEntities());
    const std::set<qint64> events = idsOf(EventManager::defaultManager().updateOrderedEntities());
    const int notificationsHeld = NotificationManager::defaultManager().getItemCount();
    ASSERT_FALSE(notifications.empty());

    const qint64 opened = chats.first()->id();
    ASSERT_TRUE(awaitTask(messages.fetchMessages(opened)).success());
    const QList<MessagePtr> page = messages.getAllMessagesOrdered(opened);
    ASSERT_GT(page.size(), 1);
    const qint64 userId = UserManager::defaultManager().ownUserId();
    const QString serviceHost = Request::configuration().serviceAddress;
    restart();
    EntityManager::defaultManager().clearAll();

    const StartSnapshot snapshot = awaitTask(store.openAccount(serviceHost, userId));
    ASSERT_TRUE(snapshot.opened);
    EXPECT_FALSE(snapshot.cacheRebuilt);
    EXPECT_EQ(storedIds(snapshot.chats), idsOf(chats));
    // Listed newest activity first, as the chat list shows them.
    for (qsizetype index = 0; index < chats.size() && index < snapshot.chats.size(); ++index)
        EXPECT_EQ(snapshot.chats.at(index).id, chats.at(index)->id()) << "row " << index;
    // The feed groups some rows under others: all that the feed holds is kept, the shown ones too.
    const std::set<qint64> cachedNotifications =
        storedIds(awaitTask(store.records(CachedKind::notification)));
    EXPECT_EQ(cachedNotifications.size(), std::size_t(notificationsHeld));
    EXPECT_TRUE(std::includes(cachedNotifications.begin(), cachedNotifications.end(), notifications.begin(),
                              notifications.end()));
    EXPECT_EQ(storedIds(awaitTask(store.records(CachedKind::event))), events);

    EXPECT_EQ(storedIds(awaitTask(store.newestMessages(opened, 500))), idsOf(page));
    // A chat that was never opened still has its newest message.
    for (const ChatPtr &chat : chats) {
        if (chat->id() == opened || !chat->lastMessage())
            continue;
        const QList<CachedMessage> newest = awaitTask(store.newestMessages(chat->id(), 1));
        ASSERT_EQ(newest.size(), 1) << "chat " << chat->id();
        EXPECT_EQ(newest.first().id, chat->lastMessage()->id());
    }
}

// A program that set no place for a store (the command-line client, a background check) keeps
// nothing on disk.
TEST_F(AccountStoreServiceTest, WithoutARootNothingIsKept) {
    store.setRoot(QString());
    ASSERT_TRUE(signIn(0));
    EXPECT_FALSE(store.isOpen());
    messages.setDraft(11, QStringLiteral("memory only"), std::nullopt);
    EXPECT_FALSE(QFileInfo::exists(stateDir.filePath(QStringLiteral("accounts"))));
}

} // namespace
