/*
 * Decides how long a login attempt must wait before its password is checked, from failure records
 * in three tables: by name, by address and by the pair of both. reserve() reads the waits and,
 * when there is none, raises the pending count in all three records. finish(), called with the
 * same name and address, lowers those counts and then either counts a failure in each record or
 * drops the name's and the pair's. One mutex guards the tables; the private helpers that touch
 * them expect the caller to hold it.
 */
#include "core/LoginThrottle.h"

#include "core/Limits.h"

#include <openssl/evp.h>

#include <algorithm>
#include <cstring>

namespace {

// Forgetting walks every record: do it now and then, not on every failure.
constexpr auto kCleanupInterval = std::chrono::seconds(60);

// std::min and std::max need both arguments of one type, so limits given in seconds are converted
// to the clock's own unit first.
template <typename Duration> LoginThrottle::Clock::duration asClock(Duration duration) {
    return std::chrono::duration_cast<LoginThrottle::Clock::duration>(duration);
}

} // namespace

// A key is part of a SHA-256 digest and already evenly spread, so its first bytes serve as the
// hash.
size_t LoginThrottle::KeyHash::operator()(const Key &key) const {
    size_t value = 0;
    std::memcpy(&value, key.data(), sizeof value);
    return value;
}

// Keeps the first 16 of the 32 digest bytes. The kind separates names, addresses and pairs; the
// length separates "ab" with "c" from "a" with "bc".
LoginThrottle::Key LoginThrottle::digest(char kind, std::string_view first, std::string_view second) {
    // The length goes in first, so that no name and address pair reads as another.
    const uint64_t firstLength = first.size();
    unsigned char full[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    EVP_MD_CTX *context = EVP_MD_CTX_new();
    EVP_DigestInit_ex(context, EVP_sha256(), nullptr);
    EVP_DigestUpdate(context, &kind, 1);
    EVP_DigestUpdate(context, &firstLength, sizeof firstLength);
    EVP_DigestUpdate(context, first.data(), first.size());
    EVP_DigestUpdate(context, second.data(), second.size());
    EVP_DigestFinal_ex(context, full, &size);
    EVP_MD_CTX_free(context);
    Key key{};
    std::memcpy(key.data(), full, key.size());
    return key;
}

LoginThrottle::Keys LoginThrottle::keysOf(std::string_view username, std::string_view address) {
    return {digest('n', username), digest('a', address), digest('p', username, address)};
}

LoginThrottle::Record *LoginThrottle::find(Records &records, const Key &key) {
    const auto found = records.find(key);
    return found == records.end() ? nullptr : &found->second;
}

// The wait a record imposes: its back-off, or a short one while checks under way may still use up
// its last free failures.
LoginThrottle::Clock::duration LoginThrottle::waitOf(const Record *record, int freeFailures,
                                                     Clock::time_point now) {
    if (!record) {
        return Clock::duration::zero();
    }
    if (record->blockedUntil > now) {
        return record->blockedUntil - now;
    }
    // With 5 free failures, 3 failures and 2 checks under way already make 5, so a further attempt
    // waits a second. The pending test matters once a back-off has run out: without it a record
    // with 5 failures would impose this wait for ever.
    if (record->pending > 0 && record->failures + record->pending >= freeFailures) {
        return asClock(Limits::firstLoginWait);
    }
    return Clock::duration::zero();
}

LoginThrottle::Clock::duration LoginThrottle::waitLocked(const Keys &keys, Clock::time_point now,
                                                         bool *throughOpenCheck) {
    *throughOpenCheck = false;
    const Clock::duration addressWait =
        waitOf(find(addresses_, keys.address), Limits::freeFailuresPerAddress, now);
    const Record *name = find(names_, keys.name);
    Clock::duration nameWait = waitOf(name, Limits::freeFailuresPerUser, now);
    const Record *pair = find(pairs_, keys.pair);
    const bool addressFailedOnName = pair && (pair->failures > 0 || pair->pending > 0);
    // An address with no failure or pending check on this name swaps the name's wait for the
    // open-check interval: 0.5 s after the last open check, 1.5 s of the 2 s remain. A positive
    // wait implies that the name's record exists. The address's own wait still applies below.
    if (nameWait > Clock::duration::zero() && !addressFailedOnName) {
        const auto sinceOpenCheck = now - name->lastOpenCheck;
        const auto openWait = asClock(Limits::newAddressLoginWait);
        nameWait = sinceOpenCheck >= openWait ? Clock::duration::zero() : openWait - sinceOpenCheck;
        *throughOpenCheck = true;
    }
    return std::max(addressWait, nameWait);
}

LoginThrottle::Record &LoginThrottle::entry(Records &records, const Key &key, Clock::time_point now) {
    if (Record *known = find(records, key)) {
        return *known;
    }
    if (records.size() >= Limits::maxThrottleEntries) {
        forgetOld(now, true);
    }
    if (records.size() >= Limits::maxThrottleEntries) {
        // Still full of recent failures: the one that failed longest ago makes room.
        auto oldest = records.end();
        for (auto it = records.begin(); it != records.end(); ++it) {
            // Records with a check under way are passed over, because finish() has to find them to
            // lower their pending count.
            if (it->second.pending == 0 &&
                (oldest == records.end() || it->second.lastFailure < oldest->second.lastFailure)) {
                oldest = it;
            }
        }
        if (oldest != records.end()) {
            records.erase(oldest);
        }
    }
    return records[key];
}

LoginThrottle::Clock::duration LoginThrottle::reserve(std::string_view username, std::string_view address,
                                                      Clock::time_point now) {
    const Keys keys = keysOf(username, address);
    std::lock_guard lock(mutex_);
    forgetOld(now, false);
    bool throughOpenCheck = false;
    const Clock::duration wait = waitLocked(keys, now, &throughOpenCheck);
    if (wait > Clock::duration::zero()) {
        return wait;
    }
    Record &name = entry(names_, keys.name, now);
    // Raised before the next entry() call, which may force a cleanup of all three tables; a
    // pending record survives that, so the reference stays valid. Checking the wait and reserving
    // under one lock keeps two parallel attempts from both taking the last free check.
    ++name.pending;
    if (throughOpenCheck) {
        name.lastOpenCheck = now;
    }
    ++entry(addresses_, keys.address, now).pending;
    ++entry(pairs_, keys.pair, now).pending;
    return Clock::duration::zero();
}

void LoginThrottle::countFailure(Record &record, int freeFailures, Clock::time_point now) {
    // The record may outlive its quiet spell, since cleanup runs only now and then, so the count
    // restarts here as well.
    if (record.failures > 0 && now - record.lastFailure > Limits::forgetLoginFailuresAfter) {
        record.failures = 0;
    }
    ++record.failures;
    record.lastFailure = now;
    const int beyond = record.failures - freeFailures;
    if (beyond >= 0) {
        auto wait = asClock(Limits::firstLoginWait);
        // With 5 free failures the 5th brings 1 s, the 6th 2 s and the 13th 256 s; the 14th
        // reaches 512 s and is cut to 300 s. Stopping at the longest wait also keeps the doubling
        // from overflowing.
        for (int i = 0; i < beyond && wait < Limits::longestLoginWait; ++i) {
            wait *= 2;
        }
        record.blockedUntil = now + std::min(wait, asClock(Limits::longestLoginWait));
    }
}

void LoginThrottle::finish(std::string_view username, std::string_view address, bool succeeded,
                           Clock::time_point now) {
    const Keys keys = keysOf(username, address);
    std::lock_guard lock(mutex_);
    const auto release = [](Record *record) {
        if (record && record->pending > 0) {
            --record->pending;
        }
    };
    Record *name = find(names_, keys.name);
    Record *addressRecord = find(addresses_, keys.address);
    Record *pair = find(pairs_, keys.pair);
    release(name);
    release(addressRecord);
    release(pair);
    if (succeeded) {
        // A record stays while parallel checks are still counted in it. The address keeps its
        // failures even on success, or one valid login would wipe out its failed guesses at other
        // names.
        if (name && name->pending == 0) {
            names_.erase(keys.name);
        }
        if (pair && pair->pending == 0) {
            pairs_.erase(keys.pair);
        }
        return;
    }
    countFailure(name ? *name : entry(names_, keys.name, now), Limits::freeFailuresPerUser, now);
    countFailure(pair ? *pair : entry(pairs_, keys.pair, now), Limits::freeFailuresPerUser, now);
    countFailure(addressRecord ? *addressRecord : entry(addresses_, keys.address, now),
                 Limits::freeFailuresPerAddress, now);
}

// Only looks: it reserves nothing and creates no record, so another attempt may change the answer
// before reserve() is called.
LoginThrottle::Clock::duration LoginThrottle::waitBefore(std::string_view username, std::string_view address,
                                                         Clock::time_point now) {
    const Keys keys = keysOf(username, address);
    std::lock_guard lock(mutex_);
    bool throughOpenCheck = false;
    return waitLocked(keys, now, &throughOpenCheck);
}

size_t LoginThrottle::size() {
    std::lock_guard lock(mutex_);
    return names_.size() + addresses_.size() + pairs_.size();
}

void LoginThrottle::forgetOld(Clock::time_point now, bool force) {
    if (!force && now - lastCleanup_ < kCleanupInterval) {
        return;
    }
    lastCleanup_ = now;
    for (Records *records : {&names_, &addresses_, &pairs_}) {
        std::erase_if(*records, [now](const auto &entry) {
            const Record &record = entry.second;
            return record.pending == 0 && now - record.lastFailure > Limits::forgetLoginFailuresAfter &&
                   record.blockedUntil <= now;
        });
    }
}
