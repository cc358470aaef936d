#pragma once

#include "ServiceClient.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// Another member of the team, signed in to the service through the raw HTTPS client of the tests,
// so that a test of the client core can make things happen the way other people do. Blocking calls: the
// service is a process of its own.
class ServicePeer {
public:
    // Signs in; throws std::runtime_error with the service's answer when it refuses.
    ServicePeer(const ServiceProcess &service, const std::string &username, const std::string &password);

    int64_t userId() const { return userId_; }
    const std::string &displayName() const { return displayName_; }

    // The direct chat with another user, created by the service if there is none yet.
    int64_t directChatWith(int64_t otherUserId);
    // Posts a text message to a chat and returns the message's id.
    int64_t postMessage(int64_t chatId, const std::string &text);

private:
    // Sends a call and returns the answer of a successful call; throws with the answer otherwise.
    nlohmann::json call(const std::string &method, const std::string &path, const ParamList &params);

    ServiceClient client_;
    std::string sid_;
    int64_t userId_ = 0;
    std::string displayName_;
};
