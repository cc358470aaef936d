#pragma once

#include "ServiceClient.h"
#include "ServiceProcess.h"

#include <gtest/gtest.h>

// A demo-seeded service with two signed-in members of the team: the first demo user ("me") and
// the second one ("peer"), who share a direct chat.
class ServiceFixture : public ::testing::Test {
protected:
    ServiceFixture();

    std::string own(const std::string &list) const { return "/users/" + std::to_string(me.userId) + list; }
    // The direct chat of two users, as the first one sees it.
    nlohmann::json directChat(const ServiceClient::Session &from, int64_t otherId);
    nlohmann::json chatsPage(const ServiceClient::Session &who, const ParamList &extra = {{"limit", "20"}});
    // All chats of a user, read page by page.
    std::vector<nlohmann::json> allChats(const ServiceClient::Session &who, int pageSize);
    // The id of the demo user whose display name contains `name`.
    int64_t userNamed(const std::string &name);
    nlohmann::json postMessage(const ServiceClient::Session &from, int64_t chatId, const ParamList &params);

    ServiceProcess service{{"--seed", "demo", "--test-hooks", "--poll-hold", "20"}};
    ServiceClient client{service};
    ServiceClient::Session me;
    ServiceClient::Session peer;
};
