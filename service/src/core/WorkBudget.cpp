#include "core/WorkBudget.h"

#include <boost/asio/post.hpp>
#include <boost/asio/thread_pool.hpp>

#include <atomic>

UploadBudget::UploadBudget(size_t perUser, size_t totalBytes)
    : perUser_(perUser)
    , totalBytes_(totalBytes) {}

UploadBudget::Ticket UploadBudget::reserve(int64_t userId, size_t bytes, Overload &overload) {
    std::lock_guard lock(mutex_);
    size_t &count = perUserCount_[userId];
    if (count >= perUser_) {
        overload = Overload::user;
        return nullptr;
    }
    if (bytesInFlight_ + bytes > totalBytes_) {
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

struct ImageWork::State {
    State(int threads, size_t maxQueued)
        : pool(static_cast<size_t>(threads))
        , maxQueued(maxQueued) {}

    boost::asio::thread_pool pool;
    const size_t maxQueued;
    std::atomic<size_t> queued = 0; // submitted and not yet finished
};

ImageWork::ImageWork(int threads, size_t maxQueued)
    : state_(std::make_unique<State>(threads, maxQueued)) {}

ImageWork::~ImageWork() {
    stop();
}

bool ImageWork::submit(std::function<void()> work) {
    State &state = *state_;
    if (++state.queued > state.maxQueued) {
        --state.queued;
        return false;
    }
    boost::asio::post(state.pool, [&state, work = std::move(work)] {
        try {
            work();
        } catch (...) {
            // The work answers its own errors; nothing may end the pool's thread.
        }
        --state.queued;
    });
    return true;
}

void ImageWork::stop() {
    state_->pool.stop();
    state_->pool.join();
}
