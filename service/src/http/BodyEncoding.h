#pragma once

#include <optional>
#include <string>

// Request bodies sent compressed ("Content-Encoding: gzip" or "deflate").
class BodyEncoding {
public:
    enum class Kind { identity, compressed, unsupported };
    // What a Content-Encoding header asks for; one step of gzip or deflate at most.
    static Kind of(const std::string &contentEncoding);

    enum class Failure { tooLarge, malformed };
    // Inflates `body` in place; stops with tooLarge as soon as the result would pass `limit`, so a
    // small body that unpacks to gigabytes costs no more than `limit` bytes.
    static std::optional<Failure> inflate(std::string &body, size_t limit);
};
