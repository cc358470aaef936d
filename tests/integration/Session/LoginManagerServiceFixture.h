#pragma once

#include "AwaitTask.h"
#include "ClientConnection.h"
#include "FakePlatform.h"
#include "Net/Request.h"
#include "Net/TrustedCertificates.h"
#include "Platform/PlatformOverride.h"
#include "ServiceProcess.h"
#include "Settings/SettingsManager.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <httplib.h>

#include <memory>
#include <vector>

// The client core of this process against a local service with the demo team, with settings in a
// temporary file and credentials in memory.
class LoginManagerServiceFixture : public ::testing::Test {
protected:
    void SetUp() override {
        service = std::make_unique<ServiceProcess>(serviceOptions);
        connectClientTo(*service);
        auto &settings = SettingsManager::defaultManager();
        settings.setPreferenceFile(settingsDir.filePath(QStringLiteral("settings.ini")));
        ASSERT_TRUE(awaitTask(settings.load()));
    }

    void TearDown() override { disconnectClient(); }

    QString username(std::size_t demoUser) const {
        return QString::fromStdString(service->demoLogins().at(demoUser).username);
    }
    QString password(std::size_t demoUser) const {
        return QString::fromStdString(service->demoLogins().at(demoUser).password);
    }

    // Calls a control hook of the test service; true when it answered with success.
    bool hook(const std::string &name) const {
        httplib::SSLClient client(service->host(), service->port());
        client.set_ca_cert_path(service->caFile().c_str());
        client.enable_server_certificate_verification(true);
        const std::string token = "0.5";
        const httplib::Headers headers{
            {"X-TV-API-KEY", service->apiKey()}, {"X-XSRF-TOKEN", token}, {"Cookie", "XSRF-TOKEN=" + token}};
        const auto result =
            client.Post("/_test/" + name, headers, "markupMode=none&", "application/x-www-form-urlencoded");
        return result && result->status == 200;
    }

    // The service's command line; a test may change it before SetUp.
    std::vector<std::string> serviceOptions{"--seed", "demo", "--poll-hold", "3", "--test-hooks"};
    std::unique_ptr<ServiceProcess> service;
    QTemporaryDir settingsDir;
    PlatformOverride<CredentialStore> credentials{std::make_unique<FakeCredentialStore>()};
};
