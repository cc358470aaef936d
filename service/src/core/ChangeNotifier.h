#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <unordered_map>
#include <vector>

// The per-user change time that the long poll reports. Every change that concerns a user raises
// that user's time and releases the user's waiting polls at once. Times are seconds, but a user's
// time always grows by at least one per change, so two changes within one second are both seen.
// A waiting poll holds no thread: it is a callback kept here until something releases it.
class ChangeNotifier {
public:
    using Release = std::function<void(int64_t changeTime)>;

    ChangeNotifier(int64_t startTime, size_t maxWaitsPerUser);

    int64_t changeTime(int64_t userId);
    void touch(const std::vector<int64_t> &userIds, int64_t now);

    // Calls `release` exactly once with the user's time: at once when it is already above `since`,
    // else on the change that raises it there, on expire(), when the user starts more waits than
    // allowed (the oldest goes first), or on stop(). Never called with the lock held.
    uint64_t wait(int64_t userId, int64_t since, Release release);
    // Releases a wait that is still pending with the unchanged time (the hold is over).
    void expire(uint64_t waitId);
    // Releases every wait, and every later one at once.
    void stop();

private:
    struct Waiter {
        uint64_t id;
        int64_t since;
        Release release;
    };
    using Released = std::vector<std::pair<Release, int64_t>>;

    int64_t timeLocked(int64_t userId) const;
    static void releaseAll(Released &released);

    std::mutex mutex_;
    std::unordered_map<int64_t, int64_t> times_;
    std::unordered_map<int64_t, std::deque<Waiter>> waiters_; // per user, oldest first
    std::unordered_map<uint64_t, int64_t> userOfWait_;
    const int64_t startTime_;
    const size_t maxWaitsPerUser_;
    uint64_t nextWaitId_ = 1;
    bool stopping_ = false;
};
