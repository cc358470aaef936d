#pragma once

#include "storage/Database.h"

#include <cstdint>
#include <optional>
#include <string>

// Which message a user's post made under a client's key, so that a repeated post answers the
// first one instead of storing the message again.
class IdempotencyStore {
public:
    explicit IdempotencyStore(Transaction &tx)
        : tx_(tx) {}

    // The message stored under this key since `notBefore`.
    std::optional<int64_t> messageOf(int64_t userId, const std::string &key, int64_t notBefore);
    // Remembers the key and forgets keys older than `notBefore` (of every user).
    void remember(int64_t userId, const std::string &key, int64_t messageId, int64_t now, int64_t notBefore);

private:
    Transaction &tx_;
};
