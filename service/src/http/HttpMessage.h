#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

using HeaderList = std::vector<std::pair<std::string, std::string>>;

// One request as the routes see it, independent of the HTTP library. The head is complete before
// a route is asked whether it takes the request; the body follows only when it does.
struct HttpRequest {
    std::string method;
    std::string target; // path and query as sent
    std::string path;   // the target up to "?"
    HeaderList headers;
    std::string body;
    std::string remoteAddress;
    std::string localAddress;
    int localPort = 0;
    // The route pattern's captures; [0] is the whole path.
    std::vector<std::string> matches;

    // The first value of a header (names in any case), or "" when it is absent.
    std::string header(std::string_view name) const;
    std::vector<std::string> headerValues(std::string_view name) const;
    std::string query() const;
};

struct HttpResponse {
    int status = 200;
    HeaderList headers;
    std::string body;
    // Sent from disk in pieces instead of `body`.
    std::optional<std::filesystem::path> file;
    // Close the connection after this answer.
    bool close = false;
    // Close the connection without any answer (a test fault).
    bool drop = false;

    void setHeader(const std::string &name, const std::string &value);
    void setContent(std::string content, const std::string &contentType);
};

bool equalsIgnoringCase(std::string_view a, std::string_view b);
// The text without the spaces and tabs around it.
std::string_view trimSpaces(std::string_view text);
