#include "ServicePeer.h"

#include <cctype>
#include <ctime>
#include <stdexcept>

namespace {
const std::string antiForgeryToken = "0.5127730219863311";

std::string encode(const std::string &text) {
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (std::isalnum(byte) || c == '-' || c == '.' || c == '_' || c == '~') {
            out += c;
        } else {
            out += '%';
            out += digits[byte >> 4];
            out += digits[byte & 15];
        }
    }
    return out;
}
} // namespace

ServicePeer::ServicePeer(const ServiceProcess &service, const std::string &username,
                         const std::string &password)
    : service_(service)
    , client_(service.host(), service.port()) {
    client_.set_ca_cert_path(service.caFile().c_str());
    client_.enable_server_certificate_verification(true);
    client_.set_connection_timeout(5);
    client_.set_read_timeout(30);
    const nlohmann::json login = call("POST", "/login", {{"username", username}, {"password", password}});
    sid_ = login.at("login").at("sid").get<std::string>();
    userId_ = login.at("login").at("user").at("id").get<int64_t>();
    displayName_ = login.at("login").at("user").value("displayName", "");
}

int64_t ServicePeer::directChatWith(int64_t otherUserId) {
    const nlohmann::json answer =
        call("GET", "/conversations/check", {{"type", "2"}, {"userIDs[0]", std::to_string(otherUserId)}});
    return answer.at("conversation").at("id").get<int64_t>();
}

int64_t ServicePeer::postMessage(int64_t chatId, const std::string &text) {
    const nlohmann::json answer =
        call("POST", "/conversations/" + std::to_string(chatId) + "/messages", {{"text", text}});
    return answer.at("message").at("id").get<int64_t>();
}

nlohmann::json ServicePeer::call(const std::string &method, const std::string &path, const Params &params) {
    std::string encoded;
    for (const auto &[key, value] : params) {
        encoded += encode(key) + "=" + encode(value) + "&";
    }
    encoded += "markupMode=none";
    httplib::Headers headers = {{"X-XSRF-TOKEN", antiForgeryToken},
                                {"X-TV-API-KEY", service_.apiKey()},
                                {"X-TV-TIMESTAMP", std::to_string(std::time(nullptr))},
                                {"Cookie", "XSRF-TOKEN=" + antiForgeryToken}};
    if (!sid_.empty()) {
        headers.emplace("X-TV-SESSION", sid_);
    }
    const std::string target = "/v3" + path;
    const httplib::Result result =
        method == "GET"
            ? client_.Get(target + "?" + encoded, headers)
            : client_.Post(target, headers, encoded, "application/x-www-form-urlencoded; charset=utf-8");
    if (!result) {
        throw std::runtime_error(method + " " + path + ": no answer (" + httplib::to_string(result.error()) +
                                 ")");
    }
    nlohmann::json answer = nlohmann::json::parse(result->body, nullptr, false);
    if (!answer.is_object() || answer.value("status", nlohmann::json::object()).value("code", -1) != 0) {
        throw std::runtime_error(method + " " + path + " refused: " + result->body);
    }
    return answer;
}
