#pragma once

#include <optional>
#include <string>
#include <string_view>

// Random tokens, digests, password hashing and base64, all on OpenSSL.
class Crypto {
public:
    // Lower-case hex of `bytes` bytes from the system's secure generator.
    static std::string randomHex(size_t bytes);
    static std::string sha256Hex(std::string_view data);

    // "pbkdf2-sha256$ITERATIONS$SALT_HEX$HASH_HEX" with a fresh random salt.
    static std::string hashPassword(std::string_view password);
    static bool verifyPassword(std::string_view password, const std::string &stored);

    static bool constantTimeEquals(std::string_view a, std::string_view b);

    static std::string base64Encode(std::string_view data);
    // Standard alphabet with padding; anything else (bad characters, bad length) gives nothing.
    static std::optional<std::string> base64Decode(std::string_view text);
};
