/*
 * Posts and reads messages of one direct chat and checks paging, replies, quotes, attachments,
 * deletions and links. Tests write through postMessage() or a hook and read back through page(),
 * which asks as me; files and message pages are fetched by link instead. Message lists come newest
 * first, and a pair of time and id marks a place in them, for walking back to older messages as
 * well as for asking what is newer.
 */
#include "ServiceFixture.h"

#include <set>

namespace {

int64_t idOf(const nlohmann::json &value) {
    return value["id"].get<int64_t>();
}

// A 2x2 PNG, base64: small enough to write here, real enough to get a thumbnail.
const std::string kPngBase64 =
    "iVBORw0KGgoAAAANSUhEUgAAAAIAAAACCAIAAAD91JpzAAAAEElEQVR4nGM4YaMBRAwQCgAjXgSxbgN+HAAAAABJRU5ErkJggg==";

// SetUp() looks up the chat before each test, so chatId and messagesPath() are ready in the test
// bodies. page() reports a failing answer code without stopping the test.
class MessageTest : public ServiceFixture {
protected:
    void SetUp() override { chatId = idOf(directChat(me, peer.userId)); }
    std::string messagesPath() const { return "/conversations/" + std::to_string(chatId) + "/messages"; }
    nlohmann::json page(const ParamList &extra) {
        ParamList params = {{"orderByMessageDate", "1"}, {"includeUsersLastOnline", "1"}};
        params.insert(params.end(), extra.begin(), extra.end());
        const auto answer = client.get(messagesPath(), params, me.sid);
        EXPECT_EQ(answer.code(), 0) << answer.body;
        return answer.json;
    }
    int64_t chatId = 0;
};

TEST_F(MessageTest, PagesWalkBackThroughAllMessagesWithoutRepliesOrDeletions) {
    std::set<int64_t> seen;
    ParamList paging = {{"limit", "20"}};
    // Starts at the highest possible key, so the first message of the first page passes the strict
    // comparison.
    std::pair<int64_t, int64_t> previous{INT64_MAX, INT64_MAX};
    // The 25 messages take three rounds: a page of 20, one of 5 and an empty one that ends the
    // loop. The limit of 20 rounds keeps a paging position that never advances from looping
    // forever.
    for (int guard = 0; guard < 20; ++guard) {
        const auto answer = page(paging);
        const auto &messages = answer["messages"];
        EXPECT_LE(messages.size(), 20u);
        if (messages.empty()) {
            break;
        }
        for (const auto &m : messages) {
            // Two messages can share a timestamp, so time alone gives no strict order; the id
            // breaks the tie.
            const std::pair<int64_t, int64_t> key{m["sentTimestamp"].get<int64_t>(), idOf(m)};
            EXPECT_LT(key, previous) << "newest first, across pages";
            previous = key;
            EXPECT_TRUE(seen.insert(idOf(m)).second);
            EXPECT_TRUE(m["replyToID"].is_null()) << "replies come inside their message";
            EXPECT_NE(m["status"], "deleted");
            EXPECT_TRUE(m["replies"].is_array());
        }
        const auto &last = messages.back();
        // The next page starts strictly after the last message seen. Both values are needed: with
        // the time alone, messages of that same time could be repeated or skipped at the page
        // border.
        paging = {{"olderThanTimestamp", std::to_string(last["sentTimestamp"].get<int64_t>())},
                  {"olderThanID", std::to_string(idOf(last))},
                  {"limit", "20"}};
    }
    // The demo's first direct chat has 26 messages, one of them deleted.
    EXPECT_EQ(seen.size(), 25u);
    EXPECT_TRUE(page({{"limit", "20"}})["usersLastOnline"].contains(std::to_string(peer.userId)));
}

TEST_F(MessageTest, PostedMessagesCarryQuoteReplyAndFiles) {
    const auto base = postMessage(me, chatId, {{"text", "Photo from the trip & a note"}});
    ASSERT_TRUE(base.is_object());
    EXPECT_EQ(base["text"], "Photo from the trip & a note");
    EXPECT_EQ(base["senderID"], me.userId);

    // Index 0 is an image and index 1 plain text, so the attachments in the answer can be matched
    // to the request by position; only the image gets a thumbnail.
    const auto withFiles = postMessage(peer, chatId,
                                       {{"text", "Nice!"},
                                        {"quoteID", std::to_string(idOf(base))},
                                        {"attachments[0][filename]", "view.png"},
                                        {"attachments[0][data]", kPngBase64},
                                        {"attachments[1][filename]", "notes.txt"},
                                        {"attachments[1][data]", "aGVsbG8gd29ybGQ="}});
    ASSERT_TRUE(withFiles.is_object());
    EXPECT_EQ(idOf(withFiles["quotedMessage"]), idOf(base));
    ASSERT_EQ(withFiles["attachments"].size(), 2u);
    const auto &image = withFiles["attachments"][0];
    const auto &text = withFiles["attachments"][1];
    EXPECT_EQ(image["filename"], "view.png");
    ASSERT_TRUE(image.contains("thumbnailURL"));
    EXPECT_FALSE(text.contains("thumbnailURL"));
    EXPECT_EQ(text["filename"], "notes.txt");

    // Pictures are served by their path, other files only through the session's link.
    const auto thumbnail = client.fetch("/" + image["thumbnailURL"].get<std::string>());
    EXPECT_EQ(thumbnail.httpStatus, 200);
    // FF D8 FF opens a JPEG file, so the thumbnail is a JPEG although the picture was sent as a
    // PNG. The PNG itself is recognised below by the letters at bytes 1 to 3 of its signature.
    EXPECT_EQ(thumbnail.body.substr(0, 3), "\xff\xd8\xff");
    EXPECT_EQ(client.fetch("/" + image["imageURL"].get<std::string>()).body.substr(1, 3), "PNG");
    const std::string link = "/redirect?target=file&id=" + text["fileHash"].get<std::string>();
    const auto file = client.fetch(link + "&sid=" + me.sid + "&device=vodudoz");
    EXPECT_EQ(file.httpStatus, 200);
    EXPECT_EQ(file.body, "hello world");
    EXPECT_EQ(client.fetch(link + "&sid=" + std::string(64, '0') + "&device=vodudoz").httpStatus, 403);
    EXPECT_EQ(client.fetch("/files/" + text["fileHash"].get<std::string>() + ".bin").httpStatus, 404);

    const auto reaction =
        postMessage(me, chatId, {{"text", "👍"}, {"replyToID", std::to_string(idOf(withFiles))}});
    EXPECT_EQ(reaction["replyToID"], idOf(withFiles));
    // The reaction was posted last, so it would come first here if it counted as a message.
    const auto latest = page({{"limit", "2"}})["messages"];
    ASSERT_EQ(idOf(latest[0]), idOf(withFiles)) << "a reaction is not a message of its own";
    ASSERT_EQ(latest[0]["replies"].size(), 1u);
    EXPECT_EQ(latest[0]["replies"][0]["text"], "👍");
}

TEST_F(MessageTest, ReferencesOutsideTheChatAndBrokenFilesAreRefused) {
    // The message referred to exists and was written by me; only its chat is wrong, which is what
    // the first two cases test.
    const auto other = idOf(directChat(me, userNamed("Amara")));
    const auto foreign = postMessage(me, other, {{"text", "elsewhere"}});
    const struct {
        const char *name;
        ParamList params;
    } cases[] = {
        {"quote from another chat", {{"text", "x"}, {"quoteID", std::to_string(idOf(foreign))}}},
        {"reply to another chat", {{"text", "x"}, {"replyToID", std::to_string(idOf(foreign))}}},
        {"data that is not base64",
         {{"text", "x"}, {"attachments[0][filename]", "a"}, {"attachments[0][data]", "%%%"}}},
        {"file without data", {{"text", "x"}, {"attachments[0][filename]", "a"}}},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(client.post(messagesPath(), c.params, me.sid).code(), 1100) << c.name;
    }
}

TEST_F(MessageTest, NewerSetBringsNewMessagesRepliesAndDeletions) {
    // The newest message before the test's own posts marks the starting point. It has to be read
    // first, or the increment would begin after them.
    const auto newest = page({{"limit", "1"}})["messages"][0];
    const std::string sinceTime = std::to_string(newest["sentTimestamp"].get<int64_t>());
    const std::string sinceId = std::to_string(idOf(newest));
    const auto fresh = postMessage(peer, chatId, {{"text", "new one"}});
    const auto reply =
        postMessage(peer, chatId, {{"text", "🎉"}, {"replyToID", std::to_string(idOf(newest))}});
    // Deleted only after sinceTime and sinceId were taken, so the message lies inside the range
    // asked for and must come back as a deletion.
    ASSERT_EQ(client.hook("delete-message", {{"id", std::to_string(idOf(fresh))}}).code(), 0);

    const auto answer = page({{"newerThanTimestamp", sinceTime},
                              {"newerThanID", sinceId},
                              {"includeReplies", "1"},
                              {"includeDeleted", "1"}});
    // Keyed by id, since the test relies on no order or exact count in the increment.
    std::map<int64_t, nlohmann::json> byId;
    for (const auto &m : answer["messages"]) {
        byId[idOf(m)] = m;
    }
    ASSERT_TRUE(byId.count(idOf(fresh)));
    EXPECT_EQ(byId[idOf(fresh)]["status"], "deleted");
    EXPECT_EQ(byId[idOf(fresh)]["text"], "");
    ASSERT_TRUE(byId.count(idOf(reply)));
    EXPECT_EQ(byId[idOf(reply)]["replyToID"], idOf(newest));

    // Without the switches the deleted message and the reply stay out.
    const auto plain = page({{"newerThanTimestamp", sinceTime}, {"newerThanID", sinceId}});
    for (const auto &m : plain["messages"]) {
        EXPECT_NE(idOf(m), idOf(fresh));
        EXPECT_NE(idOf(m), idOf(reply));
    }
}

// Expanding quotes all the way down would nest thousands of objects in the last message; the
// service has to stop after the first.
TEST_F(MessageTest, QuotesAreShownOneLevelDeepEvenAtTheEndOfALongChain) {
    // 20,000 messages, each quoting the one before it.
    const auto chain = client.hook("messages", {{"conversationID", std::to_string(chatId)},
                                                {"senderID", std::to_string(peer.userId)},
                                                {"count", "20000"},
                                                {"quoteChain", "1"}});
    ASSERT_EQ(chain.code(), 0) << chain.body;
    const int64_t newest = chain.json["messageID"].get<int64_t>();

    const auto messages = page({{"limit", "20"}})["messages"];
    ASSERT_EQ(messages.size(), 20u);
    EXPECT_EQ(idOf(messages[0]), newest);
    for (const auto &m : messages) {
        ASSERT_TRUE(m.contains("quotedMessage")) << idOf(m);
        // The hook creates the messages one after another, so each quoted id is the message's own
        // id less one.
        EXPECT_EQ(idOf(m["quotedMessage"]), idOf(m) - 1);
        EXPECT_FALSE(m["quotedMessage"].contains("quotedMessage")) << "one level only";
    }
    // The newest one arrives with its quote in an increment and in the chat list as well.
    const auto increment =
        page({{"newerThanTimestamp", std::to_string(messages[0]["sentTimestamp"].get<int64_t>() + 1)},
              {"newerThanID", std::to_string(newest - 1)}});
    // The time bound lies one past the newest message's time, so it is the id bound, newest - 1,
    // that lets this message through, and just this one.
    ASSERT_EQ(increment["messages"].size(), 1u);
    EXPECT_EQ(idOf(increment["messages"][0]["quotedMessage"]), newest - 1);
    EXPECT_EQ(idOf(directChat(peer, me.userId)["lastMessage"]["quotedMessage"]), newest - 1);
}

TEST_F(MessageTest, MessageLinksShowAnEscapedPageToMembersOnly) {
    const auto message = postMessage(me, chatId, {{"text", "<script>alert(1)</script> & more"}});
    const std::string link = "/redirect?target=message&id=" + std::to_string(idOf(message));
    const auto shown = client.fetch(link + "&sid=" + me.sid + "&device=vodudoz");
    EXPECT_EQ(shown.httpStatus, 200);
    EXPECT_NE(shown.body.find("&lt;script&gt;alert(1)&lt;/script&gt; &amp; more"), std::string::npos);
    // The text has to appear escaped and the raw tag nowhere, or a message could run script in the
    // reader's browser.
    EXPECT_EQ(shown.body.find("<script>"), std::string::npos);

    const auto outsider = service.demoLogins().at(2);
    const auto session = client.login(outsider.username, outsider.password);
    // A signed-in user outside the chat gets 404, while the link without a sid below gets 403: the
    // first cannot see the message, the second has no session at all.
    EXPECT_EQ(client.fetch(link + "&sid=" + session.sid + "&device=vodudoz").httpStatus, 404);
    EXPECT_EQ(client.fetch(link + "&device=vodudoz").httpStatus, 403);
}

} // namespace
