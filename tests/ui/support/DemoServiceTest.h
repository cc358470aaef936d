#pragma once

#include "FakePlatform.h"
#include "ServiceProcess.h"

#include "Platform/PlatformOverride.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

// A test against the local service with its demo team: the client pointed at it over HTTPS, the
// settings in a temporary file, a download cache of the test's own and the credentials in memory.
class DemoServiceTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The service's command line; a test may add to it before SetUp (for example "--test-hooks").
    std::vector<std::string> serviceOptions{"--seed", "demo"};
    std::unique_ptr<ServiceProcess> service;
    QTemporaryDir settingsDir;
    PlatformOverride<CredentialStore> credentials{std::make_unique<FakeCredentialStore>()};
};
