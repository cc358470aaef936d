#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>

// A mutex that is handed over in the order it was asked for. A plain mutex lets the thread that
// just released it take it again at once, so a call that reads a large answer in many short
// holds could keep a short call of someone else waiting for all of them; here that call gets its
// turn after the holds that asked before it.
class FairMutex {
public:
    void lock() {
        std::unique_lock guard(mutex_);
        const uint64_t ticket = nextTicket_++;
        turn_.wait(guard, [&] { return serving_ == ticket; });
    }
    void unlock() {
        {
            std::lock_guard guard(mutex_);
            ++serving_;
        }
        turn_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable turn_;
    uint64_t nextTicket_ = 0;
    uint64_t serving_ = 0;
};
