#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <string_view>
#include <unordered_map>

// Slows down password guessing. Failed logins are counted per user name, per client address and
// per name from one address; past a few free failures each further one doubles the wait before the
// next attempt is checked at all. An attempt is reserved before its password is checked and counts
// as a failure until it ends, so guesses sent in parallel get no more checks than guesses in a row.
// A name's wait holds for the addresses that failed on it; an address that never did is checked
// once per short fixed wait, so that the name's owner is never locked out by someone else's
// guesses. Success clears the name's count; a quiet spell forgets everything. Counting unknown
// names too keeps the answers from telling which names exist. Names and addresses are kept as
// fixed-size digests in tables of bounded size, whatever a client sends.
class LoginThrottle {
public:
    using Clock = std::chrono::steady_clock;

    // Reserves a check of this attempt and returns zero, or returns how long it must still wait
    // (nothing is reserved then). Every reserved attempt must be ended with finish().
    Clock::duration reserve(std::string_view username, std::string_view address, Clock::time_point now);
    void finish(std::string_view username, std::string_view address, bool succeeded, Clock::time_point now);
    // How long the next attempt for this name from this address would wait; zero when none.
    Clock::duration waitBefore(std::string_view username, std::string_view address, Clock::time_point now);

    // Records kept (names, addresses and pairs of both), for tests of the bound.
    size_t size();

private:
    using Key = std::array<unsigned char, 16>;
    struct KeyHash {
        size_t operator()(const Key &key) const;
    };
    struct Record {
        int failures = 0;
        int pending = 0; // reserved attempts still being checked
        Clock::time_point lastFailure;
        Clock::time_point blockedUntil;
        Clock::time_point lastOpenCheck; // of a name: the last check from an address without failures
    };
    using Records = std::unordered_map<Key, Record, KeyHash>;
    struct Keys {
        Key name;
        Key address;
        Key pair;
    };

    static Key digest(char kind, std::string_view first, std::string_view second = {});
    static Keys keysOf(std::string_view username, std::string_view address);
    static Clock::duration waitOf(const Record *record, int freeFailures, Clock::time_point now);
    static Record *find(Records &records, const Key &key);
    Record &entry(Records &records, const Key &key, Clock::time_point now);
    Clock::duration waitLocked(const Keys &keys, Clock::time_point now, bool *throughOpenCheck);
    void countFailure(Record &record, int freeFailures, Clock::time_point now);
    void forgetOld(Clock::time_point now, bool force);

    std::mutex mutex_;
    Records names_;
    Records addresses_;
    Records pairs_;
    Clock::time_point lastCleanup_;
};
