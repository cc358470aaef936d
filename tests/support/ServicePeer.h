#pragma once

#include "ServiceProcess.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// Another member of the team, signed in to the service through a raw HTTPS client of its own (the
// service's certificate verified against the test CA), so that a test of the client core can make
// things happen the way other people do. Blocking calls: the service is a process of its own.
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
    using Params = std::vector<std::pair<std::string, std::string>>;
    // Sends a call as the desktop client encodes it and returns the answer of a successful call.
    nlohmann::json call(const std::string &method, const std::string &path, const Params &params);

    const ServiceProcess &service_;
    httplib::SSLClient client_;
    std::string sid_;
    int64_t userId_ = 0;
    std::string displayName_;
};
