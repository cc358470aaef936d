#pragma once

#include "ServiceProcess.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <utility>
#include <vector>

using ParamList = std::vector<std::pair<std::string, std::string>>;

// A raw HTTPS client of the service for its own tests. It encodes calls the way the desktop client
// does (query for GET/DELETE, a form body ending in "markupMode=none&" for POST) and verifies the
// service's certificate against the test CA.
class ServiceClient {
public:
    struct Answer {
        int httpStatus = 0; // 0 when no answer arrived
        std::string body;
        nlohmann::json json; // null when the body is not JSON
        int code() const;
        bool has(const std::string &key) const { return json.is_object() && json.contains(key); }
    };

    explicit ServiceClient(const ServiceProcess &service);

    Answer get(const std::string &path, const ParamList &params = {}, const std::string &sid = "");
    Answer post(const std::string &path, const ParamList &params = {}, const std::string &sid = "");
    Answer del(const std::string &path, const ParamList &params = {}, const std::string &sid = "");
    // A call with the headers given instead of the usual ones.
    Answer send(const std::string &method, const std::string &path, const ParamList &params,
                const httplib::Headers &headers);
    // A raw GET outside the API (pictures, files, redirect links), without any headers of ours.
    Answer fetch(const std::string &pathAndQuery);

    // Signs in and returns the session id and the user's id; fails the test when refused.
    struct Session {
        std::string sid;
        int64_t userId = 0;
    };
    Session login(const std::string &username, const std::string &password);
    Answer hook(const std::string &name, const ParamList &params = {});

    httplib::Headers standardHeaders(const std::string &sid = "") const;
    static std::string encode(const std::string &text);
    static std::string query(const ParamList &params);
    static std::string body(const ParamList &params);

private:
    Answer toAnswer(const httplib::Result &result) const;

    const ServiceProcess &service_;
    httplib::SSLClient client_;
    std::string token_ = "0.8184059721473209";
};
