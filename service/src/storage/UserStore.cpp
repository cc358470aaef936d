/*
 * Reads and writes user accounts and login sessions through a Transaction that the caller owns and
 * must keep alive as long as the store. User lookups share one column list and one row reader, so
 * every lookup yields a complete record. Sessions are keyed by the digest of their token, and the
 * caller passes in the current time, so one moment can serve several calls.
 */
#include "storage/UserStore.h"

#include "core/Crypto.h"

namespace {

// readUser picks columns by position; a column added or moved here must change there too.
constexpr const char *kColumns =
    "id, username, display_name, password_hash, picture, account_status, last_online";

UserRecord readUser(const Query &q) {
    return {q.integer(0), q.text(1), q.text(2), q.text(3), q.optText(4), q.text(5), q.integer(6)};
}

// Escapes LIKE's wildcards so that typed characters match literally: "5%_a" becomes "%5\%\_a%".
// Empty text gives "%%", which matches every name.
std::string likePattern(const std::string &text) {
    std::string pattern = "%";
    for (const char c : text) {
        if (c == '%' || c == '_' || c == '\\') {
            pattern += '\\';
        }
        pattern += c;
    }
    return pattern + "%";
}

} // namespace

std::optional<UserRecord> UserStore::find(int64_t id) {
    auto q = tx_.query(std::string("SELECT ") + kColumns + " FROM users WHERE id = ?");
    q.bind(id);
    if (q.next()) {
        return readUser(q);
    }
    return std::nullopt;
}

std::optional<UserRecord> UserStore::findByUsername(const std::string &username) {
    auto q = tx_.query(std::string("SELECT ") + kColumns + " FROM users WHERE username = ?");
    q.bind(username);
    if (q.next()) {
        return readUser(q);
    }
    return std::nullopt;
}

// Keeps the order of `ids`, skips unknown ones and repeats a user whose id is repeated. Deleted
// accounts are included.
std::vector<UserRecord> UserStore::findMany(const std::vector<int64_t> &ids) {
    std::vector<UserRecord> users;
    for (const int64_t id : ids) {
        if (auto user = find(id)) {
            users.push_back(std::move(*user));
        }
    }
    return users;
}

std::vector<UserRecord> UserStore::search(const std::string &text, int64_t excludeId, int limit) {
    // The plain ? takes number 1, so ?2 can serve both LIKE tests with a single bind. A negative
    // limit means no limit to SQLite.
    auto q = tx_.query(std::string("SELECT ") + kColumns +
                       " FROM users WHERE id != ? AND account_status != 'offline'"
                       " AND (display_name LIKE ?2 ESCAPE '\\' OR username LIKE ?2 ESCAPE '\\')"
                       " ORDER BY display_name COLLATE NOCASE, id LIMIT ?3");
    q.bind(excludeId).bind(likePattern(text)).bind(limit);
    std::vector<UserRecord> users;
    while (q.next()) {
        users.push_back(readUser(q));
    }
    return users;
}

int64_t UserStore::count() {
    auto q = tx_.query("SELECT COUNT(*) FROM users");
    // COUNT without GROUP BY yields exactly one row, even for an empty table.
    q.next();
    return q.integer(0);
}

int64_t UserStore::create(const std::string &username, const std::string &displayName,
                          const std::string &passwordHash, const std::optional<std::string> &picture,
                          const std::string &accountStatus) {
    auto q = tx_.query("INSERT INTO users (username, display_name, password_hash, picture, account_status)"
                       " VALUES (?, ?, ?, ?, ?)");
    q.bind(username).bind(displayName).bind(passwordHash).bind(picture).bind(accountStatus).run();
    // Must be read before another insert on this connection replaces the value.
    return tx_.lastInsertId();
}

void UserStore::setLastOnline(int64_t id, int64_t time) {
    tx_.query("UPDATE users SET last_online = ? WHERE id = ?").bind(time).bind(id).run();
}

std::string SessionStore::create(int64_t userId, int64_t now, int64_t lifetimeSeconds) {
    std::string token = Crypto::randomHex(32);
    tx_.query("INSERT INTO sessions (token_hash, user_id, created, expires) VALUES (?, ?, ?, ?)")
        .bind(Crypto::sha256Hex(token))
        .bind(userId)
        .bind(now)
        .bind(now + lifetimeSeconds)
        .run();
    return token;
}

// Takes the digest, not the token that create() returned. A session made at 1000 for 60 seconds is
// live at 1059 and gone at 1060.
std::optional<int64_t> SessionStore::userOf(const std::string &tokenHash, int64_t now) {
    auto q = tx_.query("SELECT user_id FROM sessions WHERE token_hash = ? AND expires > ?");
    q.bind(tokenHash).bind(now);
    if (q.next()) {
        return q.integer(0);
    }
    return std::nullopt;
}

void SessionStore::remove(const std::string &tokenHash) {
    tx_.query("DELETE FROM sessions WHERE token_hash = ?").bind(tokenHash).run();
}

// Ends the live sessions of all users but keeps their rows; removeExpired() with the same or a
// later time deletes them.
void SessionStore::expireAll(int64_t now) {
    tx_.query("UPDATE sessions SET expires = ? WHERE expires > ?").bind(now).bind(now).run();
}

void SessionStore::removeExpired(int64_t now) {
    tx_.query("DELETE FROM sessions WHERE expires <= ?").bind(now).run();
}
