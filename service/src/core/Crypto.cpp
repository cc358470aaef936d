/*
 * Turns random bytes, digests and password hashes from OpenSSL into printable text, and converts
 * between bytes and base64. A password becomes one self-describing string of scheme, iteration
 * count, salt and hash; checking takes that string apart, derives a hash again with the stored
 * salt and count, and compares the two. Text that does not parse yields false or an empty
 * optional, while a failing OpenSSL call throws std::runtime_error. The functions keep no state
 * between calls, so they need no particular order.
 */
#include "core/Crypto.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <array>
#include <charconv>
#include <stdexcept>
#include <vector>

namespace {

// Written into each new hash, and checking uses the count found there, so a change here leaves
// stored hashes valid.
constexpr int kPasswordIterations = 100000;
constexpr size_t kSaltBytes = 16;
// Unlike the salt's length, this one also binds stored hashes: verifyPassword rejects a hash of
// another length, so a change here makes existing passwords fail.
constexpr size_t kHashBytes = 32;

std::string toHex(const unsigned char *data, size_t size) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    out.reserve(size * 2);
    for (size_t i = 0; i < size; ++i) {
        out.push_back(digits[data[i] >> 4]);
        out.push_back(digits[data[i] & 0x0f]);
    }
    return out;
}

// Empty text gives an empty vector, which is a success and differs from no value.
std::optional<std::vector<unsigned char>> fromHex(std::string_view hex) {
    if (hex.size() % 2 != 0) {
        return std::nullopt;
    }
    std::vector<unsigned char> out(hex.size() / 2);
    for (size_t i = 0; i < out.size(); ++i) {
        unsigned value = 0;
        auto [end, error] = std::from_chars(hex.data() + 2 * i, hex.data() + 2 * i + 2, value, 16);
        // from_chars stops at the first character that is no hex digit, so "4g" yields 4 without
        // an error; only the end position, one short, shows that the pair is bad.
        if (error != std::errc() || end != hex.data() + 2 * i + 2) {
            return std::nullopt;
        }
        out[i] = static_cast<unsigned char>(value);
    }
    return out;
}

std::vector<unsigned char> pbkdf2(std::string_view password, const std::vector<unsigned char> &salt,
                                  int iterations) {
    std::vector<unsigned char> out(kHashBytes);
    if (PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()), salt.data(),
                          static_cast<int>(salt.size()), iterations, EVP_sha256(),
                          static_cast<int>(out.size()), out.data()) != 1) {
        throw std::runtime_error("password hashing failed");
    }
    return out;
}

int base64Value(char c) {
    if (c >= 'A' && c <= 'Z') {
        return c - 'A';
    }
    if (c >= 'a' && c <= 'z') {
        return c - 'a' + 26;
    }
    if (c >= '0' && c <= '9') {
        return c - '0' + 52;
    }
    if (c == '+') {
        return 62;
    }
    if (c == '/') {
        return 63;
    }
    return -1;
}

} // namespace

std::string Crypto::randomHex(size_t bytes) {
    std::vector<unsigned char> buffer(bytes);
    if (RAND_bytes(buffer.data(), static_cast<int>(buffer.size())) != 1) {
        throw std::runtime_error("no secure random numbers available");
    }
    return toHex(buffer.data(), buffer.size());
}

std::string Crypto::sha256Hex(std::string_view data) {
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int size = 0;
    if (EVP_Digest(data.data(), data.size(), digest.data(), &size, EVP_sha256(), nullptr) != 1) {
        throw std::runtime_error("digest failed");
    }
    return toHex(digest.data(), size);
}

std::string Crypto::hashPassword(std::string_view password) {
    std::vector<unsigned char> salt(kSaltBytes);
    if (RAND_bytes(salt.data(), static_cast<int>(salt.size())) != 1) {
        throw std::runtime_error("no secure random numbers available");
    }
    const auto hash = pbkdf2(password, salt, kPasswordIterations);
    return "pbkdf2-sha256$" + std::to_string(kPasswordIterations) + "$" + toHex(salt.data(), salt.size()) +
           "$" + toHex(hash.data(), hash.size());
}

bool Crypto::verifyPassword(std::string_view password, const std::string &stored) {
    const std::string_view text(stored);
    const size_t first = text.find('$');
    // A missing '$' gives npos, and npos + 1 wraps to 0, so the next search just starts over; the
    // test below rejects the text in any case.
    const size_t second = text.find('$', first + 1);
    const size_t third = text.find('$', second + 1);
    if (first == std::string_view::npos || second == std::string_view::npos ||
        third == std::string_view::npos || text.substr(0, first) != "pbkdf2-sha256") {
        return false;
    }
    int iterations = 0;
    const auto iterationText = text.substr(first + 1, second - first - 1);
    auto [end, error] =
        std::from_chars(iterationText.data(), iterationText.data() + iterationText.size(), iterations);
    const auto salt = fromHex(text.substr(second + 1, third - second - 1));
    const auto expected = fromHex(text.substr(third + 1));
    // The length test has to precede the comparison below, which reads kHashBytes from both
    // buffers.
    if (error != std::errc() || iterations < 1 || !salt || !expected || expected->size() != kHashBytes) {
        return false;
    }
    const auto actual = pbkdf2(password, *salt, iterations);
    return CRYPTO_memcmp(actual.data(), expected->data(), kHashBytes) == 0;
}

bool Crypto::constantTimeEquals(std::string_view a, std::string_view b) {
    // Compare digests so that the time does not depend on where the texts differ or on their lengths.
    const std::string left = sha256Hex(a);
    const std::string right = sha256Hex(b);
    return CRYPTO_memcmp(left.data(), right.data(), left.size()) == 0;
}

std::string Crypto::base64Encode(std::string_view data) {
    static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    out.reserve((data.size() + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 2 < data.size(); i += 3) {
        const unsigned value = (static_cast<unsigned char>(data[i]) << 16) |
                               (static_cast<unsigned char>(data[i + 1]) << 8) |
                               static_cast<unsigned char>(data[i + 2]);
        out += alphabet[(value >> 18) & 63];
        out += alphabet[(value >> 12) & 63];
        out += alphabet[(value >> 6) & 63];
        out += alphabet[value & 63];
    }
    if (i + 1 == data.size()) {
        const unsigned value = static_cast<unsigned char>(data[i]) << 16;
        out += alphabet[(value >> 18) & 63];
        out += alphabet[(value >> 12) & 63];
        out += "==";
    } else if (i + 2 == data.size()) {
        // Two bytes left: "Ma" becomes 0x4d6100, whose first three six-bit groups are 19, 22 and
        // 4, giving "TWE=".
        const unsigned value =
            (static_cast<unsigned char>(data[i]) << 16) | (static_cast<unsigned char>(data[i + 1]) << 8);
        out += alphabet[(value >> 18) & 63];
        out += alphabet[(value >> 12) & 63];
        out += alphabet[(value >> 6) & 63];
        out += '=';
    }
    return out;
}

// Works in groups of four characters, each giving three bytes less one for each '='. Empty text
// decodes to an empty string, not to no value.
std::optional<std::string> Crypto::base64Decode(std::string_view text) {
    if (text.size() % 4 != 0) {
        return std::nullopt;
    }
    std::string out;
    out.reserve(text.size() / 4 * 3);
    for (size_t i = 0; i < text.size(); i += 4) {
        const bool last = i + 4 == text.size();
        int values[4];
        int padding = 0;
        for (int k = 0; k < 4; ++k) {
            const char c = text[i + k];
            // Padding counts only in the third and fourth place of the last group; elsewhere '='
            // reaches base64Value, which gives -1, and the text is refused. The zero fills the
            // missing six bits so that the group can still be put together.
            if (c == '=' && last && k >= 2) {
                values[k] = 0;
                ++padding;
                continue;
            }
            if (padding > 0) {
                return std::nullopt; // data after padding
            }
            values[k] = base64Value(c);
            if (values[k] < 0) {
                return std::nullopt;
            }
        }
        const unsigned value = (values[0] << 18) | (values[1] << 12) | (values[2] << 6) | values[3];
        out += static_cast<char>((value >> 16) & 0xff);
        // For "TWE=" padding is 1, so 0x4d and 0x61 are written and the third byte is left out.
        if (padding < 2) {
            out += static_cast<char>((value >> 8) & 0xff);
        }
        if (padding < 1) {
            out += static_cast<char>(value & 0xff);
        }
    }
    return out;
}
