#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <unordered_map>
#include <vector>

// The per-user change time that the long poll reports. Every change that concerns a user raises
// that user's time and wakes the waiting polls at once. Times are seconds, but a user's time always
// grows by at least one per change, so two changes within one second are both seen.
class ChangeNotifier {
public:
    explicit ChangeNotifier(int64_t startTime);

    int64_t changeTime(int64_t userId);
    void touch(const std::vector<int64_t> &userIds, int64_t now);
    // Blocks until the user's time is above `since`, the deadline passes or the service stops;
    // returns the user's time then.
    int64_t waitForChange(int64_t userId, int64_t since, std::chrono::steady_clock::time_point deadline);
    void stop();

private:
    int64_t timeLocked(int64_t userId) const;

    std::mutex mutex_;
    std::condition_variable changed_;
    std::unordered_map<int64_t, int64_t> times_;
    int64_t startTime_;
    bool stopping_ = false;
};
