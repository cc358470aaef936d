/*
 * Checks the quick switcher's list model without a window. Chats go into the shared ChatManager as
 * JSON, the model takes them up on reload(), and setQuery() narrows its rows. Since the manager
 * outlives a single test, the fixture clears it after each one.
 */
#include "QuickSwitcherModel.h"

#include "EntityManagers/ChatManager.h"

#include <QAbstractItemModelTester>
#include <QJsonObject>
#include <gtest/gtest.h>

namespace {
QJsonObject chatJson(qint64 id, const char *name, qint64 sortTimestamp, int unread = 0) {
    return {{"id", id},
            {"type", 2},
            {"name", QString::fromUtf8(name)},
            {"chatSortTimestamp", sortTimestamp},
            {"unreadNotificationsCount", unread}};
}

// Reads the names through data() row by row, as a view does, so the order of the rows is checked
// too.
QStringList names(const QuickSwitcherModel &model) {
    QStringList result;
    for (int row = 0; row < model.rowCount(); ++row)
        result.append(model.data(model.index(row, 0), QuickSwitcherModel::NameRole).toString());
    return result;
}

class QuickSwitcherModelTest : public testing::Test {
protected:
    void SetUp() override {
        ChatManager &chats = ChatManager::defaultManager();
        // The ids deliberately do not follow the timestamps: most recent first means 300, 200,
        // 100, 50, which is the id order 2, 3, 1, 4.
        chats.parseChat(chatJson(1, "Product Team", 100));
        chats.parseChat(chatJson(2, "Zoë Martin", 300, 4));
        chats.parseChat(chatJson(3, "Lunch Crew", 200));
        chats.parseChat(chatJson(4, "Production line", 50));
    }
    void TearDown() override { ChatManager::defaultManager().clearAll(); }
};

TEST_F(QuickSwitcherModelTest, listsEveryChatMostRecentFirstUntilSomethingIsTyped) {
    QuickSwitcherModel model;
    // The tester checks the model's indexes and change signals on each change and, in Fatal mode,
    // aborts at the first violation.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    model.reload();
    EXPECT_EQ(names(model), (QStringList{"Zoë Martin", "Lunch Crew", "Product Team", "Production line"}));
    EXPECT_EQ(model.chatIdAt(0), 2);
    EXPECT_EQ(model.data(model.index(0, 0), QuickSwitcherModel::BadgeTextRole).toString(), "4");
    EXPECT_TRUE(model.data(model.index(0, 0), QuickSwitcherModel::HasBadgeRole).toBool());
    EXPECT_FALSE(model.data(model.index(1, 0), QuickSwitcherModel::HasBadgeRole).toBool());
}

TEST_F(QuickSwitcherModelTest, eachLetterNarrowsTheRowsAndKeepsTheirOrder) {
    QuickSwitcherModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    model.reload();
    int countSignals = 0;
    // Connected after reload(), so the change from 0 to 4 rows is not counted.
    QObject::connect(&model, &QuickSwitcherModel::countChanged, [&] { ++countSignals; });

    model.setQuery("pro");
    EXPECT_EQ(names(model), (QStringList{"Product Team", "Production line"}));
    model.setQuery("prod");
    EXPECT_EQ(names(model), (QStringList{"Product Team", "Production line"}));
    // The query is matched as one piece, inner space included: "Product Team" holds "produ" and
    // "team" but not "produ team".
    model.setQuery("produ team");
    EXPECT_EQ(names(model), QStringList());
    // An id of 0 means that there is no such row.
    EXPECT_EQ(model.chatIdAt(0), 0);
    model.setQuery("ZOE");
    EXPECT_EQ(names(model), QStringList{"Zoë Martin"});
    EXPECT_EQ(model.chatIdAt(0), 2);
    // The count went 4, 2, 2 (no signal), 0, 1.
    EXPECT_EQ(countSignals, 3);

    model.setQuery("");
    EXPECT_EQ(model.rowCount(), 4);
}

TEST_F(QuickSwitcherModelTest, reloadingShowsChatsTheStoreGotMeanwhileUnderTheSameQuery) {
    QuickSwitcherModel model;
    model.reload();
    model.setQuery("crew");
    ChatManager::defaultManager().parseChat(chatJson(5, "Climbing crew", 400));
    // The new chat matches "crew" but stays out until reload(), which then puts it first with its
    // timestamp of 400.
    EXPECT_EQ(names(model), QStringList{"Lunch Crew"});
    model.reload();
    EXPECT_EQ(names(model), (QStringList{"Climbing crew", "Lunch Crew"}));
    EXPECT_EQ(model.chatIdAt(-1), 0);
    EXPECT_EQ(model.chatIdAt(2), 0);
}
} // namespace
