#pragma once

#include "Platform/Clock.h"
#include "Platform/NotificationService.h"
#include "Platform/ToastService.h"
#include "Platform/UrlOpener.h"

#include <QList>
#include <QUrl>
#include <stdexcept>
#include <vector>

// Records every toast instead of showing it.
class RecordingToastService : public ToastService {
public:
    std::vector<Toast> shown;
    void show(const Toast &toast) override { shown.push_back(toast); }
};

// Records cancellations; `failing` makes every cancellation fail as a broken service would.
class RecordingNotificationService : public NotificationService {
public:
    QList<qint64> cancelled;
    int cancelledAll = 0;
    bool failing = false;

    QCoro::Task<bool> initialize(ActivationHandler) override { co_return true; }
    QCoro::Task<void> cancel(qint64 id) override {
        if (failing) {
            throw std::runtime_error("notification service unavailable");
        }
        cancelled.append(id);
        co_return;
    }
    QCoro::Task<void> cancelAll() override {
        if (failing) {
            throw std::runtime_error("notification service unavailable");
        }
        ++cancelledAll;
        co_return;
    }
    QCoro::Task<std::optional<QString>> launchPayload() override { co_return std::nullopt; }
};

// A clock that stands still at the time a test sets.
class FixedClock : public Clock {
public:
    QDateTime time = QDateTime(QDate(2025, 12, 15), QTime(10, 0)); // a Monday
    QDateTime now() override { return time; }
};

// Records the URLs handed to the desktop.
class RecordingUrlOpener : public UrlOpener {
public:
    QList<QUrl> opened;

protected:
    bool openUrl(const QUrl &url) override {
        opened.append(url);
        return true;
    }
};
