#pragma once

#include "Platform/WindowLauncher.h"

#include <QCoro/QCoroTimer>
#include <QStringList>
#include <chrono>
#include <stdexcept>

// Records what is asked of the secondary windows ("close 1", "create PATH", "title 2 TEXT",
// "show 2"); each kind of request can be made to fail.
class FakeWindowLauncher : public WindowLauncher {
public:
    QList<qint64> open;
    QStringList calls;
    bool refuseListing = false;
    bool refuseClosing = false;
    bool refuseCreating = false;
    // A viewer process takes this long to announce its window.
    std::chrono::milliseconds startTime{0};

    QList<qint64> windowIds() override {
        if (refuseListing)
            throw std::runtime_error("no list");
        return open;
    }
    void close(qint64 windowId) override {
        calls.append(QStringLiteral("close %1").arg(windowId));
        if (refuseClosing)
            throw std::runtime_error("no close");
        open.removeAll(windowId);
    }
    QCoro::Task<qint64> create(QString argument) override {
        calls.append(QStringLiteral("create ") + argument);
        if (refuseCreating)
            throw std::runtime_error("no window");
        const qint64 id = ++_lastId;
        if (startTime.count() > 0)
            co_await QCoro::sleepFor(startTime);
        open.append(id);
        co_return id;
    }
    void setTitle(qint64 windowId, const QString &title) override {
        calls.append(QStringLiteral("title %1 %2").arg(windowId).arg(title));
    }
    void show(qint64 windowId) override { calls.append(QStringLiteral("show %1").arg(windowId)); }

private:
    qint64 _lastId = 10;
};
