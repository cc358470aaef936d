/*
 * Keeps two tables of failed attempts, one by user name and one by address, and turns the count in
 * each into a time until which further attempts are held off. A caller asks for the remaining wait
 * first and then reports how the attempt ended; asking changes nothing. The public methods take
 * the mutex, and the private helpers rely on it being held.
 */
#include "core/LoginThrottle.h"

#include "core/Limits.h"

#include <algorithm>

namespace {

// Forgetting walks every record: do it now and then, not on every failure.
constexpr auto kCleanupInterval = std::chrono::seconds(60);

} // namespace

LoginThrottle::Clock::duration LoginThrottle::remaining(const Records &records, const std::string &key,
                                                        Clock::time_point now) {
    const auto found = records.find(key);
    if (found == records.end() || found->second.blockedUntil <= now) {
        return Clock::duration::zero();
    }
    return found->second.blockedUntil - now;
}

LoginThrottle::Clock::duration LoginThrottle::waitBefore(const std::string &username,
                                                         const std::string &address, Clock::time_point now) {
    std::lock_guard lock(mutex_);
    return std::max(remaining(users_, username, now), remaining(addresses_, address, now));
}

void LoginThrottle::countFailure(Records &records, const std::string &key, int freeFailures,
                                 Clock::time_point now) {
    Record &record = records[key];
    // Cleanup may not have removed a stale record yet, so its count starts over here.
    if (record.failures > 0 && now - record.lastFailure > Limits::forgetLoginFailuresAfter) {
        record.failures = 0;
    }
    ++record.failures;
    record.lastFailure = now;
    const int beyond = record.failures - freeFailures;
    if (beyond >= 0) {
        auto wait = std::chrono::duration_cast<Clock::duration>(Limits::firstLoginWait);
        // With 5 free failures the fifth already sets a 1 s wait, the sixth 2 s and the thirteenth
        // 256 s; for the fourteenth the loop stops at 512 s and the cap below makes it 300 s.
        // Stopping there also keeps large counts from overflowing the duration.
        for (int i = 0; i < beyond && wait < Limits::longestLoginWait; ++i) {
            wait *= 2;
        }
        record.blockedUntil =
            now + std::min(wait, std::chrono::duration_cast<Clock::duration>(Limits::longestLoginWait));
    }
}

void LoginThrottle::failed(const std::string &username, const std::string &address, Clock::time_point now) {
    std::lock_guard lock(mutex_);
    forgetOld(now);
    countFailure(users_, username, Limits::freeFailuresPerUser, now);
    countFailure(addresses_, address, Limits::freeFailuresPerAddress, now);
}

void LoginThrottle::succeeded(const std::string &username) {
    std::lock_guard lock(mutex_);
    // The address keeps its count, so signing in to one account does not clear failures against
    // others.
    users_.erase(username);
}

void LoginThrottle::forgetOld(Clock::time_point now) {
    if (now - lastCleanup_ < kCleanupInterval) {
        return;
    }
    lastCleanup_ = now;
    for (Records *records : {&users_, &addresses_}) {
        std::erase_if(*records, [now](const auto &entry) {
            return now - entry.second.lastFailure > Limits::forgetLoginFailuresAfter &&
                   entry.second.blockedUntil <= now;
        });
    }
}
