#pragma once

#include "../../unit/EntityManagers/StoreTest.h"
#include "../ChatList/ListRowFixtures.h"

#include "EntityManagers/ChatManager.h"
#include "EntityManagers/MessageManager.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

// A conversation test: Alice (1) signed in, Bruno (2) known, a recording HTTPS server, the clock at
// Monday 15 December 2025, 10:00, English texts.
class ConversationTest : public StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        UserManager::defaultManager().parseUser(QJsonObject{{"id", 2}, {"displayName", "Bruno Berg"}});
        useLanguage(QStringLiteral("en_US"));
    }

    MessageManager &store = MessageManager::defaultManager();

    static std::string messagesAnswer(const QJsonArray &messages) {
        const QJsonObject answer{{"status", QJsonObject{{"code", 0}}}, {"messages", messages}};
        return QJsonDocument(answer).toJson(QJsonDocument::Compact).toStdString();
    }

    // The messages arrive as the answer of a fetch, as they would from the service.
    void fetch(qint64 chatId, const QJsonArray &messages) {
        server->setAnswer(messagesAnswer(messages));
        ASSERT_TRUE(awaitTask(store.fetchMessages(chatId)).success());
    }

    static ChatPtr storeChat(qint64 id, bool group = true, const char *name = "Team") {
        return ChatManager::defaultManager().parseChat(chatJson(id, name, group, 100));
    }

    static qint64 at(int day, int hour, int minute, int year = 2025, int month = 12) {
        return localSeconds(year, month, day, hour, minute);
    }
};
