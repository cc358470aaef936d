/*
 * Starts the service before the client connects to it, then points the settings and the file cache
 * at the fixture's temporary directory before either is loaded; a failed settings load ends SetUp
 * there.
 */
#include "DemoServiceTest.h"

#include "AwaitTask.h"
#include "ClientConnection.h"

#include "Files/FileManager.h"
#include "Settings/SettingsManager.h"

void DemoServiceTest::SetUp() {
    service = std::make_unique<ServiceProcess>(serviceOptions);
    connectClientTo(*service);
    auto &settings = SettingsManager::defaultManager();
    settings.setPreferenceFile(settingsDir.filePath(QStringLiteral("settings.ini")));
    ASSERT_TRUE(awaitTask(settings.load()));
    FileManager::defaultManager().setCacheRoot(settingsDir.path());
    ASSERT_TRUE(awaitTask(FileManager::defaultManager().init()));
}

void DemoServiceTest::TearDown() {
    disconnectClient();
}
