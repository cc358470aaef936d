/*
 * Keeps a change time for each user and holds waiting calls until that time passes the one the
 * client already knows. touch moves the times forward and releases the waits they overtake; wait,
 * expire and stop release them in the remaining cases. One mutex guards the times, the queue of
 * waits per user and the index from wait id to user, and the last two must change together.
 * Callbacks are moved out under the lock and run after it is released.
 */
#include "core/ChangeNotifier.h"

#include <algorithm>

// At least one wait per user is enforced because wait() takes the front of the queue when it is
// full; with 0 that queue could be empty.
ChangeNotifier::ChangeNotifier(int64_t startTime, size_t maxWaitsPerUser)
    : startTime_(startTime)
    , maxWaitsPerUser_(std::max<size_t>(1, maxWaitsPerUser)) {}

// The caller must hold mutex_. A user who was never touched has the start time.
int64_t ChangeNotifier::timeLocked(int64_t userId) const {
    const auto found = times_.find(userId);
    return found == times_.end() ? startTime_ : found->second;
}

// Call without holding mutex_: a callback that calls back into this object would otherwise lock it
// twice.
void ChangeNotifier::releaseAll(Released &released) {
    for (auto &[release, time] : released) {
        release(time);
    }
}

int64_t ChangeNotifier::changeTime(int64_t userId) {
    std::lock_guard lock(mutex_);
    return timeLocked(userId);
}

void ChangeNotifier::touch(const std::vector<int64_t> &userIds, int64_t now) {
    Released released;
    {
        std::lock_guard lock(mutex_);
        for (const int64_t userId : userIds) {
            // Strictly increasing even if the clock stands still or goes back: with 100 stored, a
            // now of 100 or 95 gives 101 and a now of 250 gives 250.
            const int64_t time = std::max(now, timeLocked(userId) + 1);
            times_[userId] = time;
            const auto found = waiters_.find(userId);
            if (found == waiters_.end()) {
                continue;
            }
            auto &queue = found->second;
            // A wait for a time still ahead of this one (a client may send any number) stays.
            for (auto it = queue.begin(); it != queue.end();) {
                if (it->since < time) {
                    released.emplace_back(std::move(it->release), time);
                    userOfWait_.erase(it->id);
                    it = queue.erase(it);
                } else {
                    ++it;
                }
            }
            if (queue.empty()) {
                waiters_.erase(found);
            }
        }
    }
    releaseAll(released);
}

uint64_t ChangeNotifier::wait(int64_t userId, int64_t since, Release release) {
    Released released;
    uint64_t id = 0;
    {
        std::lock_guard lock(mutex_);
        id = nextWaitId_++;
        const int64_t time = timeLocked(userId);
        // Such a wait is never queued. Its id is still returned, and expire() ignores it.
        if (stopping_ || time > since) {
            released.emplace_back(std::move(release), time);
        } else {
            auto &queue = waiters_[userId];
            // The user's oldest wait makes room and is answered with the current time, although
            // nothing changed for it.
            if (queue.size() >= maxWaitsPerUser_) {
                released.emplace_back(std::move(queue.front().release), time);
                userOfWait_.erase(queue.front().id);
                queue.pop_front();
            }
            queue.push_back({id, since, std::move(release)});
            userOfWait_[id] = userId;
        }
    }
    releaseAll(released);
    return id;
}

void ChangeNotifier::expire(uint64_t waitId) {
    Released released;
    {
        std::lock_guard lock(mutex_);
        const auto user = userOfWait_.find(waitId);
        // Already released by touch, stop or a newer wait, so a late expiry does nothing.
        if (user == userOfWait_.end()) {
            return;
        }
        // Copied first, as erasing the entry invalidates the iterator.
        const int64_t userId = user->second;
        userOfWait_.erase(user);
        auto &queue = waiters_[userId];
        const auto waiter =
            std::find_if(queue.begin(), queue.end(), [&](const Waiter &w) { return w.id == waitId; });
        if (waiter != queue.end()) {
            released.emplace_back(std::move(waiter->release), timeLocked(userId));
            queue.erase(waiter);
        }
        if (queue.empty()) {
            waiters_.erase(userId);
        }
    }
    releaseAll(released);
}

void ChangeNotifier::stop() {
    Released released;
    {
        std::lock_guard lock(mutex_);
        // Set under the same lock that empties the queues, so a wait arriving later is released at
        // once and none is left behind.
        stopping_ = true;
        for (auto &[userId, queue] : waiters_) {
            for (auto &waiter : queue) {
                released.emplace_back(std::move(waiter.release), timeLocked(userId));
            }
        }
        waiters_.clear();
        userOfWait_.clear();
    }
    releaseAll(released);
}
