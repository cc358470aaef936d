/*
 * Checks the filter above the chat list twice: on the list model alone, fed through the shared
 * ChatManager, and in the real window with typed keys. The model test parses chats into the store,
 * sets a filter and compares the remaining names in order. The window test signs in and reads the
 * names from the visible items, so it also covers the way from the field to the list.
 */
#include "../Shell/MainWindowFixture.h"

#include "EntityListModel.h"
#include "EntityManagers/ChatManager.h"

#include <QAbstractItemModelTester>
#include <QJsonObject>
#include <QTest>

namespace {
QJsonObject chatJson(qint64 id, const char *name, qint64 sortTimestamp) {
    return {{"id", id}, {"type", 2}, {"name", QString::fromUtf8(name)}, {"chatSortTimestamp", sortTimestamp}};
}

QStringList names(const EntityListModel &model) {
    QStringList result;
    for (int row = 0; row < model.rowCount(); ++row)
        result.append(model.data(model.index(row, 0), EntityListModel::MainTextRole).toString());
    return result;
}

TEST(ChatListFilterModelTest, narrowsTheRowsAndFollowsTheStoreWhileSet) {
    // The store is shared by the whole process, so the test ends with clearAll() to leave no chats
    // for later tests.
    ChatManager &chats = ChatManager::defaultManager();
    chats.parseChat(chatJson(1, "Product Team", 100));
    chats.parseChat(chatJson(2, "Zoë Martin", 300));
    chats.parseChat(chatJson(3, "Lunch Crew", 200));
    EntityListModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    model.setKind(EntityListModel::Chats);
    // Newest first by sort timestamp: 300, 200, 100.
    ASSERT_EQ(names(model), (QStringList{"Zoë Martin", "Lunch Crew", "Product Team"}));

    // Surrounding spaces, case and accents must not matter: " ZOE " finds "Zoë". The plain "e"
    // below matches all three names for the same reason.
    model.setFilterText(QStringLiteral(" ZOE "));
    EXPECT_EQ(names(model), QStringList{"Zoë Martin"});
    model.setFilterText(QStringLiteral("e"));
    EXPECT_EQ(names(model), (QStringList{"Zoë Martin", "Lunch Crew", "Product Team"}));
    model.setFilterText(QStringLiteral("team"));
    EXPECT_EQ(names(model), QStringList{"Product Team"});

    // A chat that arrives meanwhile shows only if it matches.
    chats.parseChat(chatJson(4, "Design team", 400));
    chats.parseChat(chatJson(5, "Climbing", 500));
    chats.publishChanges();
    // "Climbing" is the newest at 500 but does not match "team"; "Design team" at 400 sorts above
    // "Product Team" at 100.
    EXPECT_EQ(names(model), (QStringList{"Design team", "Product Team"}));

    model.setFilterText(QString());
    EXPECT_EQ(model.rowCount(), 5);
    chats.clearAll();
}

class ChatListFilterWindowTest : public MainWindowTest {};

TEST_F(ChatListFilterWindowTest, typingInTheFieldAboveTheListLeavesTheMatchingChatsAndEscapeBringsAllBack) {
    openWindow();
    signInThroughForm(0);
    auto shownNames = [this] {
        QStringList result;
        // The callback collects names and returns false on purpose: a match would end the search,
        // and this walk has to visit every item.
        findWhere(window()->contentItem(), [&](QQuickItem *item) {
            if (item->objectName() == QStringLiteral("mainText") && item->isVisible())
                result.append(item->property("text").toString());
            return false;
        });
        return result;
    };
    // More than three names show that the full list has loaded, so the single name later is the
    // filter's doing.
    ASSERT_TRUE(waitFor([&] { return shownNames().size() > 3; }));
    QQuickItem *field = find("chatListFilter");
    ASSERT_TRUE(field);
    type(field, QStringLiteral("PROD"));
    ASSERT_TRUE(waitFor([&] { return shownNames() == QStringList{"Product Team"}; }))
        << shownNames().join(", ").toStdString();

    QTest::keyClick(window(), Qt::Key_Escape);
    EXPECT_EQ(field->property("text").toString(), QString());
    EXPECT_TRUE(waitFor([&] { return shownNames().size() > 3; }));
}
} // namespace
