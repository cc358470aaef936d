/*
 * Sets up a local server, a client connected to it, separate settings storage and event counters
 * before each test, and disconnects the client afterwards. The settings and notifier managers are
 * shared default instances, while the server, the credential store and the counters belong to the
 * fixture object and so start anew with each test.
 */
#pragma once

#include "AwaitTask.h"
#include "ClientConnection.h"
#include "EventBus/NotifierManager.h"
#include "FakePlatform.h"
#include "Net/Request.h"
#include "Net/TrustedCertificates.h"
#include "Platform/PlatformOverride.h"
#include "Settings/SettingsManager.h"
#include "TestCertificates.h"
#include "TestHttpsServer.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

// A loopback HTTPS service the client trusts, settings in a temporary file with credentials in
// memory, and a count of the events published.
class LoginManagerFixture : public ::testing::Test {
protected:
    void SetUp() override {
        server =
            std::make_unique<TestHttpsServer>(certificates.serverCertFile(), certificates.serverKeyFile());
        // Comes after the server is built, since its address is known only then.
        connectClientTo(server->address(), testApiKey, certificates.caFile());

        SettingsManager::defaultManager().setPreferenceFile(
            settingsDir.filePath(QStringLiteral("settings.ini")));
        // Only these two events are counted; publishedCount stays 0 for another event even if it
        // is published.
        for (const NotifierEvent event :
             {NotifierEvent::loginUpdated, NotifierEvent::newAppVersionAvailable}) {
            // The event is captured by value because the loop variable is gone when the callback
            // runs.
            auto callback = makeNotifierCallback([this, event] { ++published[int(event)]; });
            NotifierManager::defaultManager().addListener(event, callback);
            callbacks.push_back(callback);
        }
    }

    void TearDown() override { disconnectClient(); }

    int publishedCount(NotifierEvent event) const { return published[int(event)]; }

    std::vector<std::string> receivedPaths() const {
        std::vector<std::string> paths;
        for (const auto &request : server->received())
            paths.push_back(request.path);
        return paths;
    }

    // The cast is unchecked and relies on credentials being built with a FakeCredentialStore.
    FakeCredentialStore &keychain() { return static_cast<FakeCredentialStore &>(*credentials); }

    // Declared before the server, so it is destroyed after the server that was given its files.
    TestCertificates certificates;
    std::unique_ptr<TestHttpsServer> server;
    QTemporaryDir settingsDir;
    PlatformOverride<CredentialStore> credentials{std::make_unique<FakeCredentialStore>()};
    std::vector<NotifierCallback> callbacks;
    // Indexed by the numeric value of the event, so notifierEventCount must be greater than each
    // of those values.
    int published[notifierEventCount] = {};
};
