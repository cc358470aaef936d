#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

// Who is over a budget when a call is refused: the calling user (429) or the whole service (503).
enum class Overload { none, user, service };

// The bodies of uploads in flight, from a call's head until it has answered: at most a few per
// user and a total of bytes for the service. A place is held by its ticket and freed with it.
class UploadBudget {
public:
    using Ticket = std::shared_ptr<void>;

    UploadBudget(size_t perUser, size_t totalBytes);

    // A place for a body of `bytes` from the user, or nothing with `overload` set.
    Ticket reserve(int64_t userId, size_t bytes, Overload &overload);

private:
    void release(int64_t userId, size_t bytes);

    const size_t perUser_;
    const size_t totalBytes_;
    std::mutex mutex_;
    std::unordered_map<int64_t, size_t> perUserCount_;
    size_t bytesInFlight_ = 0;
};

// Work of one kind that could take every worker (decoding pictures, building large answers) on a
// few threads of its own, with a bounded queue, so that a flood of it waits behind itself and
// never takes the workers that serve list calls and access checks.
class WorkPool {
public:
    // `what` names the work in the refusal a caller gets when the queue is full.
    WorkPool(std::string what, int threads, size_t maxQueued);
    ~WorkPool();

    const std::string &what() const;
    // Queues the work; false when the queue is full (the work is then not run).
    bool submit(std::function<void()> work);
    // Ends the threads; queued work that has not started is dropped.
    void stop();

private:
    struct State;
    std::unique_ptr<State> state_;
};
