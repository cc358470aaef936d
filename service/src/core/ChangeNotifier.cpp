#include "core/ChangeNotifier.h"

#include <algorithm>

ChangeNotifier::ChangeNotifier(int64_t startTime)
    : startTime_(startTime) {}

int64_t ChangeNotifier::timeLocked(int64_t userId) const {
    const auto found = times_.find(userId);
    return found == times_.end() ? startTime_ : found->second;
}

int64_t ChangeNotifier::changeTime(int64_t userId) {
    std::lock_guard lock(mutex_);
    return timeLocked(userId);
}

void ChangeNotifier::touch(const std::vector<int64_t> &userIds, int64_t now) {
    if (userIds.empty()) {
        return;
    }
    {
        std::lock_guard lock(mutex_);
        for (const int64_t userId : userIds) {
            times_[userId] = std::max(now, timeLocked(userId) + 1);
        }
    }
    changed_.notify_all();
}

int64_t ChangeNotifier::waitForChange(int64_t userId, int64_t since,
                                      std::chrono::steady_clock::time_point deadline) {
    std::unique_lock lock(mutex_);
    changed_.wait_until(lock, deadline, [&] { return stopping_ || timeLocked(userId) > since; });
    return timeLocked(userId);
}

void ChangeNotifier::stop() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
}
