/*
 * Common ground for the service tests: two logged-in users and helpers for chats, messages and
 * user lookup. The helpers check the answer with EXPECT, which records a failure but lets the test
 * go on, so several of them return null or 0 when the expected part is missing.
 */
#include "ServiceFixture.h"

// Logs in here and not in SetUp, so a derived class can override SetUp without calling the base
// and still find both sessions ready. With fewer than two logins, at throws.
ServiceFixture::ServiceFixture() {
    const auto &logins = service.demoLogins();
    me = client.login(logins.at(0).username, logins.at(0).password);
    peer = client.login(logins.at(1).username, logins.at(1).password);
}

nlohmann::json ServiceFixture::directChat(const ServiceClient::Session &from, int64_t otherId) {
    const auto answer = client.get("/conversations/check",
                                   {{"type", "2"}, {"userIDs[0]", std::to_string(otherId)}}, from.sid);
    EXPECT_EQ(answer.code(), 0) << answer.body;
    return answer.has("conversation") ? answer.json["conversation"] : nlohmann::json();
}

nlohmann::json ServiceFixture::chatsPage(const ServiceClient::Session &who, const ParamList &extra) {
    ParamList params = {{"typeIn", "1,2"}, {"useChatSortDate", "1"}};
    params.insert(params.end(), extra.begin(), extra.end());
    const auto answer =
        client.get("/users/" + std::to_string(who.userId) + "/conversations", params, who.sid);
    EXPECT_EQ(answer.code(), 0) << answer.body;
    return answer.json;
}

// Reads until a page comes back empty, so 15 chats at 50 a page take two requests. The cursor uses
// chatSortTimestamp because chatsPage asks for that order, with the id to separate equal times.
std::vector<nlohmann::json> ServiceFixture::allChats(const ServiceClient::Session &who, int pageSize) {
    std::vector<nlohmann::json> chats;
    ParamList paging = {{"limit", std::to_string(pageSize)}};
    for (int guard = 0; guard < 100; ++guard) {
        const auto page = chatsPage(who, paging)["conversations"];
        if (page.empty()) {
            break;
        }
        chats.insert(chats.end(), page.begin(), page.end());
        const auto &last = page.back();
        paging = {{"olderThanTimestamp", std::to_string(last["chatSortTimestamp"].get<int64_t>())},
                  {"olderThanID", std::to_string(last["id"].get<int64_t>())},
                  {"limit", std::to_string(pageSize)}};
    }
    return chats;
}

nlohmann::json ServiceFixture::postMessage(const ServiceClient::Session &from, int64_t chatId,
                                           const ParamList &params) {
    const auto answer =
        client.post("/conversations/" + std::to_string(chatId) + "/messages", params, from.sid);
    EXPECT_EQ(answer.code(), 0) << answer.body;
    return answer.has("message") ? answer.json["message"] : nlohmann::json();
}

// The name must match exactly one user. Otherwise the test fails, though the first match or 0 is
// still returned.
int64_t ServiceFixture::userNamed(const std::string &name) {
    const auto answer = client.get("/users", {{"search", name}, {"limit", "5"}}, me.sid);
    EXPECT_EQ(answer.json["users"].size(), 1u) << name;
    return answer.json["users"].empty() ? 0 : answer.json["users"][0]["id"].get<int64_t>();
}
