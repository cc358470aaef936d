#pragma once

#include "../../unit/EntityManagers/StoreTest.h"

#include <QSettings>
#include <QTest>

// A settings screen test: the store test's signed-in user, private settings file, recording
// loopback server and platform fakes, plus ways to look at what reached the preference file.
class SettingsFixture : public StoreTest {
protected:
    QString iniPath() const { return settingsDir.filePath(QStringLiteral("settings.ini")); }

    // What the preference file holds for a key; waits a little, since saving is only started.
    QVariant waitForStored(const QString &key, const QVariant &expected) const {
        QVariant stored;
        (void)QTest::qWaitFor([&] {
            stored = QSettings(iniPath(), QSettings::IniFormat).value(key);
            return stored == expected;
        });
        return stored;
    }
    QVariant storedNow(const QString &key) const {
        return QSettings(iniPath(), QSettings::IniFormat).value(key);
    }

    // Waits until the server has received a request to this path, and returns all it received.
    std::vector<TestHttpsServer::ReceivedRequest> waitForRequestTo(const std::string &path) const {
        (void)QTest::qWaitFor([&] {
            for (const auto &request : server->received()) {
                if (request.path == path) {
                    return true;
                }
            }
            return false;
        });
        return server->received();
    }
};
