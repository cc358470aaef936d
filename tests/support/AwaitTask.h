#pragma once

#include <QEventLoop>
#include <exception>
#include <optional>
#include <qcoro/qcorotask.h>

// Runs a task to its end on a nested event loop and returns its result. Unlike QCoro::waitFor
// (QCoro 0.8), an exception thrown by the task is rethrown here instead of leaving the loop
// running forever.
template <typename T> T awaitTask(QCoro::Task<T> task) {
    QEventLoop loop;
    bool done = false;
    std::optional<T> result;
    std::exception_ptr error;
    auto runner = [](QCoro::Task<T> task, QEventLoop &loop, bool &done, std::optional<T> &result,
                     std::exception_ptr &error) -> QCoro::Task<> {
        try {
            result.emplace(co_await task);
        } catch (...) {
            error = std::current_exception();
        }
        done = true;
        loop.quit();
    };
    auto running = runner(std::move(task), loop, done, result, error);
    if (!done)
        loop.exec();
    if (error)
        std::rethrow_exception(error);
    return std::move(*result);
}

// The same for a task without a result.
inline void awaitTask(QCoro::Task<> task) {
    auto withResult = [](QCoro::Task<> task) -> QCoro::Task<bool> {
        co_await task;
        co_return true;
    };
    awaitTask(withResult(std::move(task)));
}
