#pragma once

#include "../../unit/Service/FakePlatform.h"
#include "ServiceProcess.h"

#include "Platform/PlatformOverride.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

// A test against the local service with its demo team: the client pointed at it over HTTPS, the
// settings in a temporary file, a download cache of the test's own and the credentials in memory.
class DemoServiceTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    std::unique_ptr<ServiceProcess> service;
    QTemporaryDir settingsDir;
    PlatformOverride<CredentialStore> credentials{std::make_unique<FakeCredentialStore>()};
};
