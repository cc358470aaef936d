// Answers have a size: an increment stops at its cap and says where to continue, so a reader gets
// every message across the continuation; a page carries a few replies of each message and the
// counts of all of them, and the rest come from the message's replies call.
#include "ContinuedRead.h"
#include "ServiceFixture.h"

#include <set>

namespace {

constexpr size_t kCapBytes = 16 * 1024 * 1024;

class ServiceAnswerCapsTest : public ServiceFixture {
protected:
    void SetUp() override { chatId = directChat(me, peer.userId)["id"].get<int64_t>(); }
    std::string messagesPath() const { return "/conversations/" + std::to_string(chatId) + "/messages"; }
    // `count` messages from the peer at once, each with `text`; the last one's id.
    int64_t postMany(int count, const std::string &text, std::optional<int64_t> replyTo = std::nullopt) {
        ParamList params = {{"conversationID", std::to_string(chatId)},
                            {"senderID", std::to_string(peer.userId)},
                            {"count", std::to_string(count)},
                            {"text", text}};
        if (replyTo) {
            params.emplace_back("replyToID", std::to_string(*replyTo));
        }
        const auto answer = client.hook("messages", params);
        EXPECT_EQ(answer.code(), 0) << answer.body;
        return answer.json["messageID"].get<int64_t>();
    }
    // `count` replies to the message from the peer, as reactions are; the last one's id.
    int64_t react(int64_t messageId, int count, const std::string &emoji) {
        return postMany(count, emoji, messageId);
    }
    int64_t chatId = 0;
};

TEST_F(ServiceAnswerCapsTest, AnIncrementStopsAtItsCapAndContinuesWithoutSkipping) {
    // 400 messages of 50,000 characters in one second: 20 MB of text, more than one answer holds.
    const int64_t last = postMany(400, std::string(50'000, 'x'));
    postMany(30, "small ones, a second later");
    const ContinuedRead read = ContinuedRead::read(
        client, messagesPath(),
        {{"newerThanTimestamp", "0"}, {"newerThanID", "0"}, {"includeReplies", "1"}, {"includeDeleted", "1"}},
        me.sid, "messages", 50);
    ASSERT_FALSE(read.failed) << read.failed->body.substr(0, 300);
    std::cout << "largest answer " << read.largest << " bytes in " << read.answers << " rounds\n";
    EXPECT_LE(read.largest, kCapBytes + 256 * 1024);
    EXPECT_GE(read.answers, 2);
    for (int64_t id = last - 399; id <= last + 30; ++id) {
        EXPECT_TRUE(read.ids.count(id)) << "message " << id << " was skipped";
    }
}

TEST_F(ServiceAnswerCapsTest, AMessageWithThousandsOfRepliesCarriesAFewAndTheCounts) {
    const int64_t parent = postMany(1, "react to this");
    react(parent, 1500, "👍");
    const int64_t lastReply = react(parent, 500, "🎉");
    const auto page = client.get(messagesPath(), {{"limit", "1"}}, me.sid);
    ASSERT_EQ(page.code(), 0) << page.body.substr(0, 300);
    std::cout << "a page of one message: " << page.body.size() << " bytes\n";
    EXPECT_LT(page.body.size(), 64u * 1024);
    const auto &message = page.json["messages"][0];
    ASSERT_EQ(message["id"], parent);
    EXPECT_LE(message["replies"].size(), 20u);
    EXPECT_EQ(message["repliesCount"], 2000);
    EXPECT_EQ(message["lastReplyID"], lastReply);
    const nlohmann::json counts = {{{"text", "👍"}, {"count", 1500}}, {{"text", "🎉"}, {"count", 500}}};
    EXPECT_EQ(message["reactionCounts"], counts);

    // The rest come page by page from the message's replies call.
    std::set<int64_t> replies;
    for (const auto &reply : message["replies"]) {
        replies.insert(reply["id"].get<int64_t>());
    }
    int64_t after = message["replies"].back()["id"].get<int64_t>();
    for (int guard = 0; guard < 50; ++guard) {
        const auto more = client.get(messagesPath() + "/" + std::to_string(parent) + "/replies",
                                     {{"afterID", std::to_string(after)}, {"limit", "200"}}, me.sid);
        ASSERT_EQ(more.code(), 0) << more.body.substr(0, 300);
        if (more.json["replies"].empty()) {
            break;
        }
        for (const auto &reply : more.json["replies"]) {
            replies.insert(reply["id"].get<int64_t>());
        }
        after = more.json["replies"].back()["id"].get<int64_t>();
    }
    EXPECT_EQ(replies.size(), 2000u);

    // A message with few replies carries them all, as before, and no counts.
    const int64_t small = postMany(1, "a quiet one");
    react(small, 3, "👀");
    const auto quiet = client.get(messagesPath(), {{"limit", "1"}}, me.sid);
    EXPECT_EQ(quiet.json["messages"][0]["replies"].size(), 3u);
    EXPECT_FALSE(quiet.json["messages"][0].contains("reactionCounts"));
}

// 400 groups whose last messages have 50,000 characters each: more than one answer of the chat
// list's increment holds. It stops at its cap and continues without skipping a chat.
TEST_F(ServiceAnswerCapsTest, AChatIncrementStopsAtItsCapAndContinuesWithoutSkipping) {
    std::set<int64_t> groups;
    for (int i = 0; i < 400; ++i) {
        const auto created = client.post(
            "/conversations",
            {{"type", "1"}, {"name", "g" + std::to_string(i)}, {"userIDs[0]", std::to_string(peer.userId)}},
            me.sid);
        ASSERT_EQ(created.code(), 0) << created.body;
        const int64_t groupId = created.json["conversation"]["id"].get<int64_t>();
        groups.insert(groupId);
        const auto posted = client.hook("messages", {{"conversationID", std::to_string(groupId)},
                                                     {"senderID", std::to_string(peer.userId)},
                                                     {"count", "1"},
                                                     {"text", std::string(50'000, 'g')}});
        ASSERT_EQ(posted.code(), 0) << posted.body;
    }
    const ContinuedRead read = ContinuedRead::read(
        client, own("/conversations"),
        {{"typeIn", "1,2"}, {"newerThanTimestamp", "0"}, {"includeNotificationChange", "1"}}, me.sid,
        "conversations", 50);
    ASSERT_FALSE(read.failed) << read.failed->body.substr(0, 300);
    std::cout << "largest answer " << read.largest << " bytes in " << read.answers << " rounds\n";
    EXPECT_LE(read.largest, kCapBytes + 256 * 1024);
    EXPECT_GE(read.answers, 2);
    for (const int64_t id : groups) {
        EXPECT_TRUE(read.ids.count(id)) << "chat " << id << " was skipped";
    }
}

} // namespace
