#pragma once

#include "Platform/Clock.h"
#include "Platform/NotificationService.h"
#include "Platform/ToastService.h"
#include "Platform/UrlOpener.h"

#include <QList>
#include <QString>
#include <QUrl>
#include <optional>
#include <stdexcept>
#include <vector>

// Records every toast and the action label instead of showing them.
class RecordingToastService : public ToastService {
public:
    std::vector<Toast> shown;
    std::optional<QString> actionLabel;
    void show(const Toast &toast) override { shown.push_back(toast); }
    void setActionLabel(const QString &label) override { actionLabel = label; }
};

// Records cancellations and keeps the activation handler, so a test can play the user who clicks
// a notification; `failing` makes every cancellation fail as a broken service would.
class RecordingNotificationService : public NotificationService {
public:
    QList<qint64> cancelled;
    int cancelledAll = 0;
    bool failing = false;
    ActivationHandler onActivation;
    // What the service answers when asked whether a notification launched the application.
    std::optional<QString> launchedWith;
    bool launchDetailsFail = false;

    QCoro::Task<bool> initialize(ActivationHandler handler) override {
        onActivation = std::move(handler);
        co_return true;
    }
    void activate(const QString &payload) {
        if (onActivation) {
            onActivation(payload);
        }
    }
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
    QCoro::Task<std::optional<QString>> launchPayload() override {
        if (launchDetailsFail) {
            throw std::runtime_error("launch details unavailable");
        }
        co_return launchedWith;
    }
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
