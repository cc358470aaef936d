/*
 * Bounds heavy work in two ways: UploadBudget counts bodies and bytes under a mutex and hands out
 * tickets that give their place back, while WorkPool runs queued work on its own threads and
 * counts it with an atomic.
 */
#include "core/WorkBudget.h"

#include <boost/asio/post.hpp>
#include <boost/asio/thread_pool.hpp>

#include <atomic>
#include <utility>

UploadBudget::UploadBudget(size_t perUser, size_t totalBytes)
    : perUser_(perUser)
    , totalBytes_(totalBytes) {}

// The ticket's deleter calls back into this budget, so the budget must outlive its tickets.
UploadBudget::Ticket UploadBudget::reserve(int64_t userId, size_t bytes, Overload &overload) {
    std::lock_guard lock(mutex_);
    size_t &count = perUserCount_[userId];
    if (count >= perUser_) {
        overload = Overload::user;
        return nullptr;
    }
    if (bytesInFlight_ + bytes > totalBytes_) {
        // The lookup above created a zero entry; a refused user must not leave it behind.
        if (count == 0) {
            perUserCount_.erase(userId);
        }
        overload = Overload::service;
        return nullptr;
    }
    ++count;
    bytesInFlight_ += bytes;
    overload = Overload::none;
    // The ticket owns nothing; its deleter gives the place back.
    return Ticket(static_cast<void *>(this), [this, userId, bytes](void *) { release(userId, bytes); });
}

void UploadBudget::release(int64_t userId, size_t bytes) {
    std::lock_guard lock(mutex_);
    bytesInFlight_ -= bytes;
    if (const auto found = perUserCount_.find(userId); found != perUserCount_.end() && --found->second == 0) {
        perUserCount_.erase(found);
    }
}

struct WorkPool::State {
    State(std::string what, int threads, size_t maxQueued)
        : what(std::move(what))
        , pool(static_cast<size_t>(threads))
        , maxQueued(maxQueued) {}

    const std::string what;
    boost::asio::thread_pool pool;
    const size_t maxQueued;
    std::atomic<size_t> queued = 0; // submitted and not yet finished
};

WorkPool::WorkPool(std::string what, int threads, size_t maxQueued)
    : state_(std::make_unique<State>(std::move(what), threads, maxQueued)) {}

WorkPool::~WorkPool() {
    stop();
}

const std::string &WorkPool::what() const {
    return state_->what;
}

bool WorkPool::submit(std::function<void()> work) {
    State &state = *state_;
    // Counting first and taking back on refusal keeps parallel callers from sharing the last
    // place. Running work counts too.
    if (++state.queued > state.maxQueued) {
        --state.queued;
        return false;
    }
    // The state is held by reference; the destructor joins the threads before the state goes.
    boost::asio::post(state.pool, [&state, work = std::move(work)] {
        try {
            work();
        } catch (...) {
            // The work answers its own errors; nothing may end the pool's thread.
        }
        // Reached after an exception as well, so failed work frees its place.
        --state.queued;
    });
    return true;
}

void WorkPool::stop() {
    // Stopping comes first, since join() alone would wait for all queued work.
    state_->pool.stop();
    state_->pool.join();
}
