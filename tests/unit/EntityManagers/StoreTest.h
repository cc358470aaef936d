/*
 * Surrounds the process-wide managers with a server, settings and platform fakes that belong to
 * one test. SetUp depends on its order: the server must run before the client can be pointed at
 * its address, and the settings are loaded before the own user is parsed. A test then sets an
 * answer, awaits a manager call, and looks at what was sent through Sent and at what was announced
 * through published.
 */
#pragma once

#include "AwaitTask.h"
#include "CapturedLog.h"
#include "ClientConnection.h"
#include "EntityManagers/UserManager.h"
#include "EventBus/NotifierManager.h"
#include "FakeNotificationPlatform.h"
#include "FakePlatform.h"
#include "Net/Request.h"
#include "Net/TrustedCertificates.h"
#include "Platform/PlatformOverride.h"
#include "Settings/SettingsManager.h"
#include "TestCertificates.h"
#include "TestHttpsServer.h"

#include <QJsonDocument>
#include <QStringList>
#include <QTemporaryDir>
#include <QUrlQuery>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// A store test: Alice (id 1) signed in, the default settings loaded from a private file, a loopback
// HTTPS server that records what the stores send, and the platform replaced by recording fakes.
class StoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        server =
            std::make_unique<TestHttpsServer>(certificates.serverCertFile(), certificates.serverKeyFile());
        connectClientTo(server->address(), testApiKey, certificates.caFile());

        // Must come before load(), which would otherwise not read from the private directory.
        settings().setPreferenceFile(settingsDir.filePath(QStringLiteral("settings.ini")));
        // A fatal failure in SetUp keeps the test body from running, so no test goes on without
        // settings or an own user.
        ASSERT_TRUE(awaitTask(settings().load()));
        ASSERT_TRUE(UserManager::defaultManager().parseUser(
            QJsonDocument::fromJson(R"({"id": 1, "displayName": "Alice Adler"})").object(), true));
    }

    // Runs before the members are destroyed, so the client disconnects while the server still
    // exists.
    void TearDown() override { disconnectClient(); }

    static SettingsManager &settings() { return SettingsManager::defaultManager(); }

    void answer(const std::string &body) { server->setAnswer(body); }

    // The one request the server received: its path and its query as (key, value) pairs in order.
    struct Sent {
        std::string method;
        std::string path;
        std::vector<std::pair<QString, QString>> query;
    };
    static Sent sentOf(const TestHttpsServer::ReceivedRequest &received) {
        Sent sent{received.method, received.path, {}};
        // Reads the query from the raw target, which keeps the order of the parameters and
        // repeated keys. Without a question mark the list stays empty.
        const auto queryStart = received.target.find('?');
        if (queryStart != std::string::npos) {
            const QUrlQuery query(QString::fromStdString(received.target.substr(queryStart + 1)));
            for (const auto &[key, value] : query.queryItems(QUrl::FullyDecoded)) {
                sent.query.emplace_back(key, value);
            }
        }
        return sent;
    }
    Sent onlySent() const {
        const auto received = server->received();
        // ASSERT_EQ cannot be used in a function that returns a value, so the test continues after
        // a mismatch and front() needs its own check for an empty list.
        EXPECT_EQ(received.size(), 1u);
        return received.empty() ? Sent{} : sentOf(received.front());
    }

    // The events published while a test runs, in order.
    void recordEvents(std::initializer_list<NotifierEvent> events) {
        for (NotifierEvent event : events) {
            // The event is captured by value because the callback is called long after the loop
            // has ended.
            auto callback = makeNotifierCallback([this, event] { published.push_back(event); });
            NotifierManager::defaultManager().addListener(event, callback);
            listeners.push_back(callback);
        }
    }
    std::vector<NotifierEvent> published;

    TestCertificates certificates;
    std::unique_ptr<TestHttpsServer> server;
    QTemporaryDir settingsDir;
    // As members, the fakes are in place before SetUp runs, so loading the settings already meets
    // them.
    PlatformOverride<CredentialStore> credentials{std::make_unique<FakeCredentialStore>()};
    PlatformOverride<Clock> clockOverride{std::make_unique<FixedClock>()};
    PlatformOverride<ToastService> toastOverride{std::make_unique<RecordingToastService>()};
    PlatformOverride<NotificationService> serviceOverride{std::make_unique<RecordingNotificationService>()};

    // The cast holds only while the override above contains exactly this fake; change the two
    // together.
    FixedClock &clock() { return static_cast<FixedClock &>(*clockOverride); }
    RecordingToastService &toasts() { return static_cast<RecordingToastService &>(*toastOverride); }
    RecordingNotificationService &notificationService() {
        return static_cast<RecordingNotificationService &>(*serviceOverride);
    }

private:
    std::vector<NotifierCallback> listeners;
};

using Query = std::vector<std::pair<QString, QString>>;
