// The account's local store as the session drives it against the local service: opened at sign-in
// with the drafts it kept, wiped at sign-out, and never showing one user's drafts to another.
#include "LoginManagerServiceFixture.h"

#include "EntityManagers/MessageManager.h"
#include "EntityManagers/UserManager.h"
#include "Session/LoginManager.h"
#include "Store/LocalStore.h"

#include <QFileInfo>

namespace {

class AccountStoreServiceTest : public LoginManagerServiceFixture {
protected:
    void SetUp() override {
        LoginManagerServiceFixture::SetUp();
        store.setRoot(stateDir.filePath(QStringLiteral("accounts")));
    }
    void TearDown() override {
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
