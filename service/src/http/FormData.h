#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

using Params = std::map<std::string, std::string>;

// Decoding of application/x-www-form-urlencoded text, used for queries and request bodies alike.
class FormData {
public:
    // "%XX" becomes the byte, "+" a space. A broken escape gives nothing.
    static std::optional<std::string> decode(std::string_view text);
    // Pairs separated by "&" (empty pieces, such as the one after a trailing "&", are skipped);
    // a pair without "=" gives an empty value; a later key replaces an earlier one.
    static std::optional<Params> parse(std::string_view text);
    // How many pairs parse() would find, counted before anything is decoded.
    static size_t pairCount(std::string_view text);
    static std::string encode(std::string_view text);
    static bool isValidUtf8(std::string_view text);
};
