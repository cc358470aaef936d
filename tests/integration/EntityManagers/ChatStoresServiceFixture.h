#pragma once

#include "AwaitTask.h"
#include "ClientConnection.h"
#include "EntityManagers/ChatManager.h"
#include "EntityManagers/MessageManager.h"
#include "EntityManagers/UserManager.h"
#include "FakePlatform.h"
#include "Net/Request.h"
#include "Net/TrustedCertificates.h"
#include "Platform/PlatformOverride.h"
#include "ServiceProcess.h"
#include "Session/LoginManager.h"
#include "Settings/SettingsManager.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

// The chat and message stores of this process against a local service with the demo team. The
// demo's first user has a direct chat with the second one, with unread messages and a file.
class ChatStoresServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        service = std::make_unique<ServiceProcess>(serviceArguments());
        connectClientTo(*service);
        auto &settings = SettingsManager::defaultManager();
        settings.setPreferenceFile(settingsDir.filePath(QStringLiteral("settings.ini")));
        ASSERT_TRUE(awaitTask(settings.load()));
    }

    void TearDown() override { disconnectClient(); }

    virtual std::vector<std::string> serviceArguments() const { return {"--seed", "demo"}; }

    // Signs in as a demo user, who becomes the own user; returns that user's id (0 on failure).
    qint64 signIn(std::size_t demoUser) {
        const auto &login = service->demoLogins().at(demoUser);
        const Response response = awaitTask(LoginManager::defaultManager().login(
            QString::fromStdString(login.username), QString::fromStdString(login.password)));
        EXPECT_TRUE(response.success()) << "login of " << login.username << ": " << response.errorCode();
        EXPECT_TRUE(LoginManager::sid());
        return response.success() ? UserManager::defaultManager().ownUserId() : 0;
    }

    // The stored direct chat of the own user with the given user.
    static ChatPtr directChatWith(qint64 userId) {
        for (const ChatPtr &chat : ChatManager::defaultManager().updateOrderedEntities()) {
            if (!chat->isGroup() && chat->memberIds().contains(userId)) {
                return chat;
            }
        }
        return nullptr;
    }

    std::unique_ptr<ServiceProcess> service;
    QTemporaryDir settingsDir;
    PlatformOverride<CredentialStore> credentials{std::make_unique<FakeCredentialStore>()};
};
