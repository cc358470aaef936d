/*
 * Reads and writes URL-encoded form text and checks byte strings for UTF-8. Parsing splits at '&'
 * and '=' first and decodes each part afterwards, so an encoded separator inside a value stays
 * data. Decoding can produce arbitrary bytes and parsing does not check them; the UTF-8 test is a
 * separate call.
 */
#include "http/FormData.h"

#include <cstdint>

namespace {

int hexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

} // namespace

std::optional<std::string> FormData::decode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '+') {
            out += ' ';
        } else if (c == '%') {
            // Both digits must exist: "%41" has size 3 and passes with i = 0, giving 4 * 16 + 1 =
            // 65, 'A', while "%4" fails the whole text.
            if (i + 2 >= text.size()) {
                return std::nullopt;
            }
            const int high = hexValue(text[i + 1]);
            const int low = hexValue(text[i + 2]);
            if (high < 0 || low < 0) {
                return std::nullopt;
            }
            out += static_cast<char>(high * 16 + low);
            i += 2;
        } else {
            out += c;
        }
    }
    return out;
}

std::optional<Params> FormData::parse(std::string_view text) {
    Params params;
    size_t start = 0;
    // The last piece sets end to the size, so start becomes size + 1 and the loop ends; empty text
    // takes one round and yields no pairs.
    while (start <= text.size()) {
        size_t end = text.find('&', start);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        const std::string_view pair = text.substr(start, end - start);
        if (!pair.empty()) {
            const size_t equals = pair.find('=');
            const auto key = decode(pair.substr(0, equals));
            const auto value = equals == std::string_view::npos ? std::optional<std::string>("")
                                                                : decode(pair.substr(equals + 1));
            if (!key || !value) {
                return std::nullopt;
            }
            // A repeated key overwrites the earlier value. For "a=1&&b&a=2" the result is a = "2"
            // and b = "".
            params[*key] = *value;
        }
        start = end + 1;
    }
    return params;
}

// Counts non-empty pieces without decoding, so repeated keys count each time: "a=1&&a=2" gives 2,
// although parse keeps one entry.
size_t FormData::pairCount(std::string_view text) {
    size_t count = 0;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('&', start);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        count += end > start ? 1 : 0;
        start = end + 1;
    }
    return count;
}

std::string FormData::encode(std::string_view text) {
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    for (const char c : text) {
        // Unsigned, because a negative char would shift to a negative index into digits. Byte 0xE9
        // gives 14 and 9, hence "%E9".
        const auto byte = static_cast<unsigned char>(c);
        if ((byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') || (byte >= '0' && byte <= '9') ||
            byte == '-' || byte == '.' || byte == '_' || byte == '~') {
            out += c;
        } else if (byte == ' ') {
            out += '+';
        } else {
            out += '%';
            out += digits[byte >> 4];
            out += digits[byte & 0x0f];
        }
    }
    return out;
}

bool FormData::isValidUtf8(std::string_view text) {
    size_t i = 0;
    while (i < text.size()) {
        const auto byte = static_cast<unsigned char>(text[i]);
        size_t length = 0;
        uint32_t codePoint = 0;
        if (byte < 0x80) {
            ++i;
            continue;
        } else if ((byte & 0xe0) == 0xc0) {
            length = 2;
            codePoint = byte & 0x1f;
        } else if ((byte & 0xf0) == 0xe0) {
            length = 3;
            codePoint = byte & 0x0f;
        } else if ((byte & 0xf8) == 0xf0) {
            length = 4;
            codePoint = byte & 0x07;
        } else {
            return false;
        }
        if (i + length > text.size()) {
            return false;
        }
        for (size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xc0) != 0x80) {
                return false;
            }
            codePoint = (codePoint << 6) | (next & 0x3f);
        }
        // Overlong forms, surrogates and values beyond Unicode are not UTF-8.
        static const uint32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
        // Indexed by sequence length: the bytes C0 80 decode to 0, below the 0x80 that two bytes
        // must reach, and are rejected, while E2 82 AC gives 0x20AC and passes.
        if (codePoint < smallest[length] || codePoint > 0x10ffff ||
            (codePoint >= 0xd800 && codePoint <= 0xdfff)) {
            return false;
        }
        i += length;
    }
    return true;
}
