#pragma once

#include <chrono>
#include <mutex>
#include <string>
#include <unordered_map>

// Slows down password guessing. Failed logins are counted per user name and per client address;
// past a few free failures each further one doubles the wait before the next attempt for that name
// (or from that address) is checked at all. Success clears the name's count; a quiet spell forgets
// both. Counting unknown names too keeps the answers from telling which names exist.
class LoginThrottle {
public:
    using Clock = std::chrono::steady_clock;

    // How long an attempt for this name from this address must still wait; zero when it may be checked.
    Clock::duration waitBefore(const std::string &username, const std::string &address,
                               Clock::time_point now);
    void failed(const std::string &username, const std::string &address, Clock::time_point now);
    void succeeded(const std::string &username);

private:
    struct Record {
        int failures = 0;
        Clock::time_point lastFailure;
        Clock::time_point blockedUntil;
    };
    using Records = std::unordered_map<std::string, Record>;

    void countFailure(Records &records, const std::string &key, int freeFailures, Clock::time_point now);
    static Clock::duration remaining(const Records &records, const std::string &key, Clock::time_point now);
    void forgetOld(Clock::time_point now);

    std::mutex mutex_;
    Records users_;
    Records addresses_;
    Clock::time_point lastCleanup_;
};
