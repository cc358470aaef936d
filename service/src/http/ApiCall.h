#pragma once

#include "http/FormData.h"
#include "http/HttpMessage.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// One API request after the checks: its parameters, the signed-in user and the captured path ids.
struct ApiCall {
    const HttpRequest &request;
    Params params;
    int64_t userId = 0; // 0 for calls made without a session
    std::string sessionTokenHash;
    int64_t now = 0; // the time of the answer, taken before any work is done

    // The decimal id captured by the route's pattern at `index` (1-based).
    int64_t pathId(size_t index) const;

    bool has(const std::string &key) const { return params.count(key) > 0; }
    std::optional<std::string> text(const std::string &key) const;
    // A decimal integer (optionally negative); a present value that is not one is a bad request.
    std::optional<int64_t> optInteger(const std::string &key) const;
    int64_t integer(const std::string &key) const;
    // "1" (or "true") switches an option on.
    bool flag(const std::string &key) const;
    // The values of NAME[0], NAME[1], … as ids, up to the first missing index; a list longer
    // than the service takes is a bad request.
    std::vector<int64_t> indexedIds(const std::string &name) const;
};

std::optional<int64_t> parseInteger(const std::string &text);
