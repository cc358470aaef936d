#pragma once

#include "storage/Database.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct UserRecord {
    int64_t id = 0;
    std::string username;
    std::string displayName;
    std::string passwordHash;
    std::optional<std::string> picture; // service path of the user's picture
    std::string accountStatus;          // "active", or "offline" for a deleted account
    int64_t lastOnline = 0;
};

class UserStore {
public:
    explicit UserStore(Transaction &tx)
        : tx_(tx) {}

    std::optional<UserRecord> find(int64_t id);
    std::optional<UserRecord> findByUsername(const std::string &username);
    std::vector<UserRecord> findMany(const std::vector<int64_t> &ids);
    // Users whose name or display name contains `text` (any case), without deleted accounts.
    std::vector<UserRecord> search(const std::string &text, int64_t excludeId, int limit);
    int64_t count();

    int64_t create(const std::string &username, const std::string &displayName,
                   const std::string &passwordHash, const std::optional<std::string> &picture,
                   const std::string &accountStatus = "active");
    void setLastOnline(int64_t id, int64_t time);

private:
    Transaction &tx_;
};

class SessionStore {
public:
    explicit SessionStore(Transaction &tx)
        : tx_(tx) {}

    // Returns the new session id; only its digest is stored.
    std::string create(int64_t userId, int64_t now, int64_t lifetimeSeconds);
    // The user of a live session, or nothing.
    std::optional<int64_t> userOf(const std::string &tokenHash, int64_t now);
    void remove(const std::string &tokenHash);
    void expireAll(int64_t now);
    void removeExpired(int64_t now);

private:
    Transaction &tx_;
};
