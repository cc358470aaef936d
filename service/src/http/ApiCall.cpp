/*
 * Turns the raw parameters and path captures of a call into typed values. The readers build on one
 * another: optInteger uses text and parseInteger, and integer and indexedIds use optInteger. An
 * absent value is reported as missing, while a malformed one throws an ApiError that the router
 * turns into the answer.
 */
#include "http/ApiCall.h"

#include "core/Limits.h"
#include "http/ApiError.h"

#include <charconv>

std::optional<int64_t> parseInteger(const std::string &text) {
    int64_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character that does not fit, so "12a" is caught by comparing
    // the end. A leading space or "+" and values beyond 64 bits are refused as well.
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

int64_t ApiCall::pathId(size_t index) const {
    if (index >= request.matches.size()) {
        throw ApiError::notFound("no such path");
    }
    // Digits too long for 64 bits are answered as an unknown path, not as a bad parameter.
    const auto value = parseInteger(request.matches[index]);
    if (!value) {
        throw ApiError::notFound("no such path");
    }
    return *value;
}

std::optional<std::string> ApiCall::text(const std::string &key) const {
    if (auto found = params.find(key); found != params.end()) {
        return found->second;
    }
    return std::nullopt;
}

std::optional<int64_t> ApiCall::optInteger(const std::string &key) const {
    const auto value = text(key);
    if (!value) {
        return std::nullopt;
    }
    const auto number = parseInteger(*value);
    if (!number) {
        throw ApiError::badRequest("parameter " + key + " must be an integer");
    }
    return number;
}

int64_t ApiCall::integer(const std::string &key) const {
    const auto value = optInteger(key);
    if (!value) {
        throw ApiError::badRequest("parameter " + key + " is missing");
    }
    return *value;
}

// Anything else, such as "0" or "TRUE", counts as off and is not an error.
bool ApiCall::flag(const std::string &key) const {
    const auto value = text(key);
    return value && (*value == "1" || *value == "true");
}

std::vector<int64_t> ApiCall::indexedIds(const std::string &name) const {
    std::vector<int64_t> ids;
    for (size_t i = 0;; ++i) {
        const auto value = optInteger(name + "[" + std::to_string(i) + "]");
        if (!value) {
            return ids;
        }
        // i ids are already stored at this point, so a list of exactly the maximum passes and only
        // one more entry is refused.
        if (i == Limits::maxArrayEntries) {
            throw ApiError::badRequest(name + " has more than " + std::to_string(Limits::maxArrayEntries) +
                                       " entries");
        }
        ids.push_back(*value);
    }
}
