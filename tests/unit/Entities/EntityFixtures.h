#pragma once

#include "EntityManagers/UserManager.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

// Service answers recorded as files under tests/fixtures/entities.
inline QJsonObject loadEntityFixture(const QString &name) {
    QFile file(QStringLiteral(TAVUNA_SOURCE_DIR "/tests/fixtures/entities/") + name);
    if (!file.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "fixture missing: " << name.toStdString();
        return {};
    }
    return QJsonDocument::fromJson(file.readAll()).object();
}

// The element with the given id from the list under listKey of a fixture answer.
inline QJsonObject fixtureElement(const QString &name, const QString &listKey, qint64 id) {
    const QJsonArray list = loadEntityFixture(name).value(listKey).toArray();
    for (const QJsonValue &element : list) {
        if (element.toObject().value(QStringLiteral("id")).toInteger() == id) {
            return element.toObject();
        }
    }
    ADD_FAILURE() << "no element " << id << " under " << listKey.toStdString() << " in "
                  << name.toStdString();
    return {};
}

inline QJsonObject parseJsonObject(const char *text) {
    return QJsonDocument::fromJson(QByteArray(text)).object();
}

// What a store does after reading a record: the users found inside it go to the directory.
template <typename Record> Record handUsersOn(Record record) {
    UserManager::defaultManager().addUsers(record.takeEmbeddedUsers());
    return record;
}

// Every test starts with an empty directory and Alice, from the login answer, as the own user.
class EntityTest : public ::testing::Test {
protected:
    void SetUp() override {
        UserManager &directory = UserManager::defaultManager();
        directory.clearAll();
        directory.clearOwnUser();
        const QJsonObject login =
            loadEntityFixture(QStringLiteral("login.json")).value(QStringLiteral("login")).toObject();
        ASSERT_TRUE(directory.parseUser(login.value(QStringLiteral("user")).toObject(), true));
    }
};
