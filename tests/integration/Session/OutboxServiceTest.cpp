// The outbox against the local service while answers go missing: one row per way an answer can be
// lost after the message was stored, run against a service that honours the Idempotency-Key and
// against one that ignores it. Whatever happens, each message is on the service exactly once.
#include "LoginManagerServiceFixture.h"

#include "EntityManagers/EntityManager.h"
#include "EntityManagers/MessageManager.h"
#include "EntityManagers/OutboxManager.h"
#include "EntityManagers/UserManager.h"
#include "ServiceClient.h"
#include "Session/LoginManager.h"
#include "Store/LocalStore.h"

#include <QTest>

using namespace std::chrono_literals;

namespace {

struct LostAnswer {
    const char *name;
    const char *fault; // a hook fault that spoils the answer after the call stored the message; "" for none
    bool keysHonoured;
};

void PrintTo(const LostAnswer &row, std::ostream *out) {
    *out << row.name;
}

class OutboxServiceTest : public LoginManagerServiceFixture {
protected:
    void SetUp() override {
        LoginManagerServiceFixture::SetUp();
        // An answer held longer than this counts as lost, as a real time-out would.
        ServiceConfiguration configuration = Request::configuration();
        configuration.answerHeadTimeout = 1500ms;
        Request::configure(configuration);
        store.setRoot(stateDir.filePath(QStringLiteral("accounts")));
        outbox.setSettleDelay(0ms);
        client = std::make_unique<ServiceClient>(*service);
        const auto &peerLogin = service->demoLogins().at(1);
        peer = client->login(peerLogin.username, peerLogin.password);
        ASSERT_TRUE(signIn());
        ASSERT_TRUE(store.isOpen());
        const auto chat = client->get("/conversations/check",
                                      {{"type", "2"}, {"userIDs[0]", std::to_string(me())}}, peer.sid);
        ASSERT_EQ(chat.code(), 0) << chat.body;
        chatId = chat.json["conversation"]["id"].get<qint64>();
    }
    void TearDown() override {
        EntityManager::defaultManager().clearAll();
        outbox.clear();
        store.shutdown();
        LoginManagerServiceFixture::TearDown();
    }

    bool signIn() {
        return awaitTask(LoginManager::defaultManager().login(username(0), password(0))).success();
    }
    static qint64 me() { return UserManager::defaultManager().ownUserId(); }

    bool send(const QString &text) {
        return awaitTask(outbox.enqueue(chatId, text, std::nullopt, std::nullopt, {}));
    }
    // Until nothing waits in the outbox, nudging it as each successful poll would.
    bool waitUntilSent(std::chrono::milliseconds limit = 20s) {
        return QTest::qWaitFor(
            [&] {
                outbox.resume();
                return outbox.unsentCount() == 0;
            },
            int(limit.count()));
    }
    // How many messages of the chat have this text, as the other member reads them.
    int copiesOnService(const std::string &text) {
        const auto page = client->get("/conversations/" + std::to_string(chatId) + "/messages",
                                      {{"orderByMessageDate", "1"}, {"limit", "50"}}, peer.sid);
        EXPECT_EQ(page.code(), 0) << page.body;
        int copies = 0;
        for (const auto &message : page.json["messages"])
            copies += message["text"] == text && message["senderID"] == me() ? 1 : 0;
        return copies;
    }
    void arm(const char *fault, int count = 1) {
        const auto answer =
            client->hook("fault", {{"kind", fault},
                                   {"path", "/v3/conversations/" + std::to_string(chatId) + "/messages"},
                                   {"method", "POST"},
                                   {"ms", "3000"},
                                   {"count", std::to_string(count)}});
        ASSERT_EQ(answer.code(), 0) << answer.body;
    }
    void honourKeys(bool honour) {
        ASSERT_EQ(client->hook("idempotency-keys", {{"honour", honour ? "1" : "0"}}).code(), 0);
    }
    // What the outbox file holds, read by a new store as the next start would.
    QList<OutboxEntry> entriesOnDisk() {
        const QString directory = store.accountDirectory();
        EXPECT_TRUE(store.shutdown());
        const StartSnapshot snapshot = awaitTask(store.openAccount(
            Request::configuration().serviceAddress, UserManager::defaultManager().ownUserId()));
        EXPECT_EQ(store.accountDirectory(), directory);
        return snapshot.outbox;
    }

    LocalStore &store = LocalStore::defaultStore();
    OutboxManager &outbox = OutboxManager::defaultManager();
    QTemporaryDir stateDir;
    std::unique_ptr<ServiceClient> client;
    ServiceClient::Session peer;
    qint64 chatId = 0;
};

class OutboxLostAnswerTest : public OutboxServiceTest, public ::testing::WithParamInterface<LostAnswer> {};

TEST_P(OutboxLostAnswerTest, EachMessageIsOnTheServiceExactlyOnce) {
    const LostAnswer &row = GetParam();
    honourKeys(row.keysHonoured);
    if (*row.fault)
        arm(row.fault);
    const std::string text = std::string("lost answer: ") + row.name;
    ASSERT_TRUE(send(QString::fromStdString(text)));
    ASSERT_TRUE(waitUntilSent());
    EXPECT_EQ(copiesOnService(text), 1);
    // The entry is gone from the disk too, and the message is among the chat's.
    EXPECT_TRUE(entriesOnDisk().isEmpty());
    const QList<MessagePtr> shown = MessageManager::defaultManager().getAllMessagesOrdered(chatId);
    EXPECT_TRUE(std::any_of(shown.begin(), shown.end(),
                            [&](const MessagePtr &m) { return m->text() == QString::fromStdString(text); }));
}

INSTANTIATE_TEST_SUITE_P(Faults, OutboxLostAnswerTest,
                         ::testing::Values(LostAnswer{"AnsweredWithKey", "", true},
                                           LostAnswer{"AnsweredWithoutKey", "", false},
                                           LostAnswer{"DroppedWithKey", "drop-after", true},
                                           LostAnswer{"DroppedWithoutKey", "drop-after", false},
                                           LostAnswer{"ErrorWithKey", "error-after", true},
                                           LostAnswer{"ErrorWithoutKey", "error-after", false},
                                           LostAnswer{"HeldPastTheLimitWithKey", "delay-after", true},
                                           LostAnswer{"HeldPastTheLimitWithoutKey", "delay-after", false}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(OutboxServiceTest, TheSameTextSentTwiceOnPurposeIsTwoMessagesEvenWhenAnAnswerIsLost) {
    honourKeys(false);
    const int before = copiesOnService("ok");
    ASSERT_TRUE(send(QStringLiteral("ok")));
    ASSERT_TRUE(waitUntilSent());
    arm("drop-after");
    ASSERT_TRUE(send(QStringLiteral("ok")));
    ASSERT_TRUE(waitUntilSent());
    EXPECT_EQ(copiesOnService("ok"), before + 2);
}

TEST_F(OutboxServiceTest, MessagesOfAChatArriveInTheOrderTheyWereSent) {
    arm("error-after");
    for (const char *text : {"one", "two", "three"})
        ASSERT_TRUE(send(QString::fromLatin1(text)));
    ASSERT_TRUE(waitUntilSent());
    const auto page = client->get("/conversations/" + std::to_string(chatId) + "/messages",
                                  {{"orderByMessageDate", "1"}, {"limit", "3"}}, peer.sid);
    ASSERT_EQ(page.json["messages"].size(), 3u) << page.body;
    EXPECT_EQ(page.json["messages"][0]["text"], "three"); // newest first
    EXPECT_EQ(page.json["messages"][1]["text"], "two");
    EXPECT_EQ(page.json["messages"][2]["text"], "one");
}

// A message the service refuses stays, marked failed, until the user sends it again or gives it up.
TEST_F(OutboxServiceTest, ARefusedMessageWaitsForRetryOrDelete) {
    const auto quoteOfAnotherChat = std::optional<qint64>(999999);
    ASSERT_TRUE(
        awaitTask(outbox.enqueue(chatId, QStringLiteral("refused"), quoteOfAnotherChat, std::nullopt, {})));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return !outbox.entries(chatId).isEmpty() &&
                   outbox.entries(chatId).first().state == OutboxState::failed;
        },
        10000));
    ASSERT_TRUE(send(QStringLiteral("after the refused one")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return outbox.unsentCount() == 1; }, 10000))
        << "a refusal blocks no other";
    EXPECT_EQ(copiesOnService("after the refused one"), 1);
    const QList<OutboxEntry> kept = entriesOnDisk();
    ASSERT_EQ(kept.size(), 1);
    EXPECT_EQ(kept.first().state, OutboxState::failed);
    EXPECT_FALSE(kept.first().lastError.isEmpty());

    outbox.remove(kept.first().localId);
    EXPECT_EQ(outbox.unsentCount(), 0);
    EXPECT_TRUE(entriesOnDisk().isEmpty());
    EXPECT_EQ(copiesOnService("refused"), 0);
}

// The outbox belongs to its user: another user signing in never sees or sends it, the same user
// finds it again, and signing out deletes it.
TEST_F(OutboxServiceTest, UnsentMessagesStayWithTheirUserUntilTheySignOut) {
    arm("refuse");
    ASSERT_TRUE(send(QStringLiteral("kept for its author")));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return !outbox.entries(chatId).isEmpty() &&
                   outbox.entries(chatId).first().state == OutboxState::failed;
        },
        10000));

    ASSERT_TRUE(awaitTask(LoginManager::defaultManager().login(username(1), password(1))).success());
    EXPECT_EQ(outbox.unsentCount(), 0) << "another user signed in";
    ASSERT_TRUE(signIn());
    EXPECT_EQ(outbox.unsentCount(), 1) << "its author is back";

    auto logout = []() -> QCoro::Task<bool> {
        co_await LoginManager::defaultManager().logout();
        co_return true;
    };
    awaitTask(logout());
    EXPECT_EQ(outbox.unsentCount(), 0);
    ASSERT_TRUE(signIn());
    EXPECT_EQ(outbox.unsentCount(), 0) << "the sign-out deleted it";
    EXPECT_EQ(copiesOnService("kept for its author"), 0);
}

// The next start finds what a run left: a message never sent, and one whose post was on its way
// when the run ended (the service stored it, the answer never came back).
TEST_F(OutboxServiceTest, WhatARunLeftInTheOutboxIsSentOnceByTheNext) {
    for (const bool keysHonoured : {true, false}) {
        SCOPED_TRACE(keysHonoured ? "keys honoured" : "keys ignored");
        honourKeys(keysHonoured);
        const std::string waiting = keysHonoured ? "never sent, with key" : "never sent, without key";
        const std::string onItsWay = keysHonoured ? "on its way, with key" : "on its way, without key";
        arm("delay-after", 2); // the answers come after this run has ended
        ASSERT_TRUE(send(QString::fromStdString(onItsWay)));
        // (A post on a connection the service had closed meanwhile is settled and sent again.)
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                outbox.resume();
                return copiesOnService(onItsWay) == 1;
            },
            10000));
        ASSERT_TRUE(send(QString::fromStdString(waiting)));

        // The end of the run: the files are closed and memory forgets.
        EntityManager::defaultManager().clearAll();
        outbox.clear();
        const QList<OutboxEntry> left = entriesOnDisk();
        ASSERT_EQ(left.size(), 2);
        EXPECT_EQ(left.at(0).state, OutboxState::sending);
        EXPECT_EQ(left.at(1).state, OutboxState::pending);
        EXPECT_EQ(copiesOnService(waiting), 0);

        // The next start: a sign-in reads them back and sends.
        ASSERT_TRUE(store.shutdown());
        ASSERT_TRUE(signIn());
        ASSERT_EQ(outbox.unsentCount(), 2) << "the sign-in read them back";
        ASSERT_TRUE(waitUntilSent());
        EXPECT_EQ(copiesOnService(onItsWay), 1);
        EXPECT_EQ(copiesOnService(waiting), 1);
        client->hook("clear-faults");
    }
}

} // namespace
