#include "ServiceFixture.h"

#include <optional>

namespace {

class IdempotencyTest : public ServiceFixture {
protected:
    void SetUp() override { chatId = directChat(me, peer.userId)["id"].get<int64_t>(); }

    ServiceClient::Answer post(ServiceClient &through, const ServiceClient::Session &from,
                               const std::string &text, const std::optional<std::string> &key,
                               int64_t chat = 0) {
        auto headers = through.standardHeaders(from.sid);
        if (key) {
            headers.emplace("Idempotency-Key", *key);
        }
        return through.send("POST", "/conversations/" + std::to_string(chat ? chat : chatId) + "/messages",
                            {{"text", text}}, headers);
    }
    ServiceClient::Answer post(const ServiceClient::Session &from, const std::string &text,
                               const std::optional<std::string> &key) {
        return post(client, from, text, key);
    }
    // How many messages of the chat have this text, as its newest page shows them.
    int copiesOf(ServiceClient &through, const std::string &text) {
        const auto answer = through.get("/conversations/" + std::to_string(chatId) + "/messages",
                                        {{"orderByMessageDate", "1"}, {"limit", "50"}}, me.sid);
        EXPECT_EQ(answer.code(), 0) << answer.body;
        int copies = 0;
        for (const auto &message : answer.json["messages"]) {
            copies += message["text"] == text ? 1 : 0;
        }
        return copies;
    }
    int copiesOf(const std::string &text) { return copiesOf(client, text); }
    static int64_t messageIdOf(const ServiceClient::Answer &answer) {
        return answer.has("message") ? answer.json["message"]["id"].get<int64_t>() : 0;
    }

    int64_t chatId = 0;
};

TEST_F(IdempotencyTest, ARepeatedKeyAnswersTheFirstMessageAndStoresNothingNew) {
    const auto first = post(me, "see you at nine", "entry-1");
    ASSERT_EQ(first.code(), 0) << first.body;
    EXPECT_EQ(first.json["idempotencyKey"], "entry-1") << "tells the client that the key was heard";
    const auto again = post(me, "see you at nine", "entry-1");
    ASSERT_EQ(again.code(), 0) << again.body;
    EXPECT_EQ(messageIdOf(again), messageIdOf(first));
    EXPECT_EQ(copiesOf("see you at nine"), 1);
}

TEST_F(IdempotencyTest, KeysAreOwnedByTheirUserAndTheSameTextWithoutAKeyIsANewMessage) {
    const auto mine = post(me, "ok", "shared-key");
    const auto theirs = post(peer, "ok", "shared-key");
    ASSERT_EQ(theirs.code(), 0) << theirs.body;
    EXPECT_NE(messageIdOf(theirs), messageIdOf(mine)) << "another user's same key is a post of its own";
    EXPECT_EQ(theirs.json["message"]["senderID"], peer.userId);

    const auto other = post(me, "ok", "another-key");
    EXPECT_NE(messageIdOf(other), messageIdOf(mine));
    ASSERT_EQ(post(me, "ok", std::nullopt).code(), 0);
    EXPECT_EQ(copiesOf("ok"), 4);
}

TEST_F(IdempotencyTest, MalformedKeysAreRefusedAndStoreNothing) {
    const std::vector<std::string> badKeys = {std::string(129, 'k'), "two words", "tab\there", "caf\xc3\xa9"};
    for (const auto &key : badKeys) {
        const auto answer = post(me, "refused post", key);
        EXPECT_EQ(answer.httpStatus, 400) << key;
        EXPECT_NE(answer.code(), 0) << key;
    }
    EXPECT_EQ(post(me, "refused post", std::string(128, 'k')).code(), 0) << "the longest key taken";
    EXPECT_EQ(copiesOf("refused post"), 1);
}

TEST_F(IdempotencyTest, AKeyUsedInOneChatIsRefusedInAnother) {
    ASSERT_EQ(post(me, "first chat", "moving-key").code(), 0);
    const auto group = client.post(
        "/conversations", {{"type", "1"}, {"name", "Key test"}, {"userIDs[0]", std::to_string(peer.userId)}},
        me.sid);
    ASSERT_EQ(group.code(), 0) << group.body;
    const int64_t groupId = group.json["conversation"]["id"].get<int64_t>();
    const auto answer = post(client, me, "second chat", "moving-key", groupId);
    EXPECT_EQ(answer.httpStatus, 409) << answer.body;
}

// The answer is lost in three ways after the message was stored; the same key then finds it.
TEST_F(IdempotencyTest, AnAnswerLostAfterStoringIsFoundAgainUnderItsKey) {
    struct Case {
        const char *fault;
        int expectedStatus; // of the spoiled answer; 0 when none arrives
    };
    const Case cases[] = {{"drop-after", 0}, {"error-after", 502}, {"delay-after", 200}};
    const std::string path = "/v3/conversations/" + std::to_string(chatId) + "/messages";
    for (const auto &c : cases) {
        SCOPED_TRACE(c.fault);
        const std::string text = std::string("lost answer ") + c.fault;
        ASSERT_EQ(client.hook("fault", {{"kind", c.fault}, {"path", path}, {"method", "POST"}, {"ms", "200"}})
                      .code(),
                  0);
        const auto spoiled = post(me, text, c.fault);
        EXPECT_EQ(spoiled.httpStatus, c.expectedStatus) << spoiled.body;
        EXPECT_EQ(copiesOf(text), 1) << "the call did its work before its answer was spoiled";
        const auto again = post(me, text, c.fault);
        ASSERT_EQ(again.code(), 0) << again.body;
        EXPECT_EQ(copiesOf(text), 1);
    }
}

TEST_F(IdempotencyTest, AServiceThatIgnoresKeysStoresEveryPost) {
    ASSERT_EQ(client.hook("idempotency-keys", {{"honour", "0"}}).code(), 0);
    const auto first = post(me, "twice stored", "ignored-key");
    EXPECT_FALSE(first.has("idempotencyKey"));
    ASSERT_EQ(post(me, "twice stored", "ignored-key").code(), 0);
    EXPECT_EQ(copiesOf("twice stored"), 2);
    ASSERT_EQ(client.hook("idempotency-keys", {{"honour", "1"}}).code(), 0);
}

TEST_F(IdempotencyTest, KeysSurviveARestartOfTheService) {
    const auto first = post(me, "before the restart", "durable-key");
    ASSERT_EQ(first.code(), 0) << first.body;
    service.restart();
    ServiceClient reconnected{service};
    const auto again = post(reconnected, me, "before the restart", "durable-key");
    ASSERT_EQ(again.code(), 0) << again.body;
    EXPECT_EQ(messageIdOf(again), messageIdOf(first));
    EXPECT_EQ(copiesOf(reconnected, "before the restart"), 1);
}

} // namespace
