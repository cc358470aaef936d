/*
 * Shared ground for the notification tests: it swaps the toast and notification services for
 * recording ones and gives access to the shared PlatformNotificationManager. The overrides are
 * members, so they are in place before SetUp runs and last as long as the fixture. A test acts
 * through manager() and finish(), then reads what the recorders kept.
 */
#pragma once

#include "AwaitTask.h"
#include "CapturedLog.h"
#include "EntityManagers/UserManager.h"
#include "FakeNotificationPlatform.h"
#include "Notifications/PlatformNotificationManager.h"
#include "Platform/PlatformOverride.h"
#include "Settings/SettingsManager.h"

#include <QJsonDocument>
#include <QStringList>
#include <gtest/gtest.h>

// Runs a task without result to its end; its error is rethrown.
inline void finish(QCoro::Task<void> task) {
    // The void task is wrapped in one with a result for awaitTask. It is passed as a parameter and
    // not captured, because a coroutine keeps its parameters in its frame, while captures die with
    // the temporary lambda.
    awaitTask([](QCoro::Task<void> running) -> QCoro::Task<bool> {
        co_await running;
        co_return true;
    }(std::move(task)));
}

inline QJsonObject json(const char *text) {
    return QJsonDocument::fromJson(QByteArray(text)).object();
}

// The manager with recording toast and notification services and two known users.
class PlatformNotificationManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        UserManager::defaultManager().parseUser(json(R"({"id": 2, "displayName": "Bruno Berg"})"));
        UserManager::defaultManager().parseUser(json(R"({"id": 3, "displayName": "Clara Christ"})"));
        // Some tests set this to 0 in the shared settings, so each one starts by turning it on.
        SettingsManager::defaultManager().setValue("pnEvents", "1");
    }

    static PlatformNotificationManager &manager() { return PlatformNotificationManager::defaultManager(); }

    PlatformOverride<ToastService> toastOverride{std::make_unique<RecordingToastService>()};
    PlatformOverride<NotificationService> serviceOverride{std::make_unique<RecordingNotificationService>()};
    RecordingToastService &toasts() { return static_cast<RecordingToastService &>(*toastOverride); }
    std::vector<Toast> &shown() { return toasts().shown; }
    RecordingNotificationService &service() {
        return static_cast<RecordingNotificationService &>(*serviceOverride);
    }
};
