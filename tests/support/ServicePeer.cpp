/*
 * Signs in as a user on construction and keeps the session id, which call() then sends with each
 * request. Where ServiceClient reports failures as values, call() turns them into exceptions, so
 * the public methods can read fields of the answer straight away.
 */
#include "ServicePeer.h"

#include <stdexcept>

ServicePeer::ServicePeer(const ServiceProcess &service, const std::string &username,
                         const std::string &password)
    : client_(service) {
    // sid_ is still empty here, so this one call goes out without a session header.
    const nlohmann::json login = call("POST", "/login", {{"username", username}, {"password", password}});
    sid_ = login.at("login").at("sid").get<std::string>();
    userId_ = login.at("login").at("user").at("id").get<int64_t>();
    displayName_ = login.at("login").at("user").value("displayName", "");
}

int64_t ServicePeer::directChatWith(int64_t otherUserId) {
    // The same parameters serve the lookup and the creation, so both speak of the same pair of
    // users.
    const ParamList direct{{"type", "2"}, {"userIDs[0]", std::to_string(otherUserId)}};
    const nlohmann::json found = call("GET", "/conversations/check", direct);
    if (found.contains("conversation") && found.at("conversation").is_object()) {
        return found.at("conversation").at("id").get<int64_t>();
    }
    return call("POST", "/conversations", direct).at("conversation").at("id").get<int64_t>();
}

int64_t ServicePeer::postMessage(int64_t chatId, const std::string &text) {
    const nlohmann::json answer =
        call("POST", "/conversations/" + std::to_string(chatId) + "/messages", {{"text", text}});
    return answer.at("message").at("id").get<int64_t>();
}

nlohmann::json ServicePeer::call(const std::string &method, const std::string &path,
                                 const ParamList &params) {
    const ServiceClient::Answer answer =
        method == "GET" ? client_.get(path, params, sid_) : client_.post(path, params, sid_);
    // No answer at all is told apart from a refusal, which has a body worth quoting.
    if (answer.httpStatus == 0) {
        throw std::runtime_error(method + " " + path + ": no answer");
    }
    if (answer.code() != 0) {
        throw std::runtime_error(method + " " + path + " refused: " + answer.body);
    }
    return answer.json;
}
