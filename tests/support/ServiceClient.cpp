/*
 * Turns parameter lists into HTTPS calls and the replies into Answer values that tests can inspect
 * without catching exceptions. get(), post() and del() add the standard headers and go through
 * send(), which puts "/v3" before the path and picks the query or form encoding. fetch() and
 * hook() bypass send() and use paths outside that prefix. All of them end in toAnswer(), and they
 * share one keep-alive client.
 */
#include "ServiceClient.h"

#include <gtest/gtest.h>

#include <ctime>

// The code inside the JSON, not the HTTP status. It gives -1 when there is none, so a missing or
// non-JSON answer is never mistaken for 0, success. The contains() checks must come first, because
// operator[] on a const object requires the key to exist.
int ServiceClient::Answer::code() const {
    if (json.is_object() && json.contains("status") && json["status"].contains("code")) {
        return json["status"]["code"].get<int>();
    }
    return -1;
}

ServiceClient::ServiceClient(const ServiceProcess &service)
    : service_(service)
    , client_(service.host(), service.port()) {
    client_.set_ca_cert_path(service.caFile().c_str());
    client_.enable_server_certificate_verification(true);
    client_.set_connection_timeout(5);
    client_.set_read_timeout(60);
    client_.set_keep_alive(true);
    client_.set_tcp_nodelay(true);
}

std::string ServiceClient::encode(const std::string &text) {
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    for (const char c : text) {
        // isalnum() is undefined for negative values, which a plain char can hold for UTF-8 bytes.
        // The unsigned byte also keeps the digit indexes within 0 to 15: '/' is 0x2F and becomes
        // "%2F".
        const auto byte = static_cast<unsigned char>(c);
        if (std::isalnum(byte) || c == '-' || c == '.' || c == '_' || c == '~') {
            out += c;
        } else if (c == ' ') {
            out += '+';
        } else {
            out += '%';
            out += digits[byte >> 4];
            out += digits[byte & 15];
        }
    }
    return out;
}

// A parameter with an empty value is sent as its bare key, without "=". For example {type: 2, q:
// ""} gives "type=2&q&markupMode=none".
std::string ServiceClient::query(const ParamList &params) {
    std::string out;
    for (const auto &[key, value] : params) {
        out += (out.empty() ? "" : "&") + encode(key) + (value.empty() ? "" : "=" + encode(value));
    }
    return out + (out.empty() ? "" : "&") + "markupMode=none";
}

// Unlike query(), this leaves keys unencoded and keeps "=" for empty values: {userIDs[0]: 7} gives
// "userIDs[0]=7&markupMode=none&".
std::string ServiceClient::body(const ParamList &params) {
    std::string out;
    for (const auto &[key, value] : params) {
        out += key + "=" + encode(value) + "&";
    }
    return out + "markupMode=none&";
}

// The token goes out twice, as a header and as a cookie, with the same value. The timestamp is
// taken anew for each call, and an empty sid leaves the session header out.
httplib::Headers ServiceClient::standardHeaders(const std::string &sid) const {
    httplib::Headers headers = {{"X-XSRF-TOKEN", token_},
                                {"X-TV-API-KEY", service_.apiKey()},
                                {"X-TV-TIMESTAMP", std::to_string(std::time(nullptr))},
                                {"Cookie", "XSRF-TOKEN=" + token_}};
    if (!sid.empty()) {
        headers.emplace("X-TV-SESSION", sid);
    }
    return headers;
}

ServiceClient::Answer ServiceClient::toAnswer(const httplib::Result &result) const {
    Answer answer;
    if (!result) {
        return answer;
    }
    answer.httpStatus = result->status;
    answer.body = result->body;
    // With exceptions turned off, a parse failure yields a "discarded" value, which is replaced by
    // null so that has() and code() treat it as no JSON.
    answer.json = nlohmann::json::parse(result->body, nullptr, false);
    if (answer.json.is_discarded()) {
        answer.json = nullptr;
    }
    return answer;
}

ServiceClient::Answer ServiceClient::send(const std::string &method, const std::string &path,
                                          const ParamList &params, const httplib::Headers &headers) {
    const std::string target = "/v3" + path;
    if (method == "GET") {
        return toAnswer(client_.Get(target + "?" + query(params), headers));
    }
    if (method == "DELETE") {
        return toAnswer(client_.Delete(target + "?" + query(params), headers));
    }
    // Any method other than GET and DELETE is sent as a POST.
    return toAnswer(
        client_.Post(target, headers, body(params), "application/x-www-form-urlencoded; charset=utf-8"));
}

ServiceClient::Answer ServiceClient::get(const std::string &path, const ParamList &params,
                                         const std::string &sid) {
    return send("GET", path, params, standardHeaders(sid));
}

ServiceClient::Answer ServiceClient::post(const std::string &path, const ParamList &params,
                                          const std::string &sid) {
    return send("POST", path, params, standardHeaders(sid));
}

ServiceClient::Answer ServiceClient::del(const std::string &path, const ParamList &params,
                                         const std::string &sid) {
    return send("DELETE", path, params, standardHeaders(sid));
}

ServiceClient::Answer ServiceClient::fetch(const std::string &pathAndQuery) {
    return toAnswer(client_.Get(pathAndQuery));
}

ServiceClient::Session ServiceClient::login(const std::string &username, const std::string &password) {
    const Answer answer = post("/login", {{"username", username}, {"password", password}});
    // EXPECT_EQ records the failure but lets the test go on, hence the separate check that returns
    // an empty session before the fields are read.
    EXPECT_EQ(answer.code(), 0) << answer.body;
    if (answer.code() != 0) {
        return {};
    }
    return {answer.json["login"]["sid"].get<std::string>(),
            answer.json["login"]["user"]["id"].get<int64_t>()};
}

ServiceClient::Answer ServiceClient::hook(const std::string &name, const ParamList &params) {
    return toAnswer(client_.Post("/_test/" + name, standardHeaders(), body(params),
                                 "application/x-www-form-urlencoded; charset=utf-8"));
}
