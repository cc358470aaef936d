/*
 * Checks the list model against the real stores and a local HTTPS server. Tests parse JSON into a
 * store, build a model of the matching kind and then compare its roles, its change signals and the
 * requests it sends. Paging starts with scrolled(), runs while loading() is true and stops once
 * atEnd() is true, so tests wait for loading to end before they look at rows or requests. Where a
 * QAbstractItemModelTester is attached, inconsistent rows or signals abort the test.
 */
#include "EntityListModel.h"
#include "../../unit/EntityManagers/StoreTest.h"
#include "ListRowFixtures.h"

#include "EntityManagers/ChatManager.h"
#include "EntityManagers/EventManager.h"
#include "EntityManagers/NotificationManager.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

namespace {

class EntityListModelTest : public StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        // The same user that notificationJson() names as creator.
        UserManager::defaultManager().parseUser(QJsonObject{{"id", 2}, {"displayName", "Bruno Berg"}});
    }

    // Stores a chat, or updates it when the id is known. Without `lastText` it has no last message
    // at all.
    static ChatPtr storeChat(qint64 id, const char *name, qint64 sortTimestamp,
                             const char *lastText = nullptr, qint64 unread = 0) {
        QJsonObject json = chatJson(id, name, true, sortTimestamp);
        json.insert("unreadNotificationsCount", unread);
        if (lastText) {
            // The message id follows from the chat id, so chats never share one: chat 2 gets
            // message 200. Storing a chat again reuses its message id.
            json.insert("lastMessage", messageJson(id * 100, lastText, sortTimestamp));
        }
        return ChatManager::defaultManager().parseChat(json);
    }

    // The kind is set before the caller attaches testers and spies, so they see only what happens
    // after the first fill.
    static std::unique_ptr<EntityListModel> model(EntityListModel::Kind kind) {
        auto list = std::make_unique<EntityListModel>();
        list->setKind(kind);
        return list;
    }

    // Reads one role of every row as text, so that a whole column compares in one expectation.
    // Booleans become "true" and "false", and a missing value becomes an empty string.
    static QStringList column(const EntityListModel &list, int role) {
        QStringList values;
        for (int row = 0; row < list.rowCount(); ++row) {
            values.append(list.data(list.index(row), role).toString());
        }
        return values;
    }

    // A page of chats in the service's envelope; status code 0 marks it as a success.
    static std::string answerChats(const QJsonArray &chats) {
        const QJsonObject answer{
            {"status", QJsonObject{{"code", 0}}}, {"requestTimestamp", 1765800400}, {"conversations", chats}};
        return QJsonDocument(answer).toJson(QJsonDocument::Compact).toStdString();
    }

    // Scrolls to the end and waits until the fetch it starts has ended.
    static void pageAndWait(EntityListModel &list) {
        // Distance 0 is the very end of the list. When no fetch starts, the wait below returns at
        // once, so callers that expect a request must check what the server received.
        list.scrolled(0);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !list.loading(); }, 10000));
    }

    static QString sentValue(const TestHttpsServer::ReceivedRequest &request, const char *key) {
        for (const auto &[name, value] : sentOf(request).query) {
            if (name == QLatin1String(key)) {
                return value;
            }
        }
        // Tells a parameter that was not sent from one sent with an empty value.
        return QStringLiteral("<absent>");
    }

    // Catches the links that rows open, so that tests can read them instead of starting a browser.
    PlatformOverride<UrlOpener> urlOpener{std::make_unique<RecordingUrlOpener>()};
};

TEST_F(EntityListModelTest, chatRowsCarryTheTextsOfTheirRoles) {
    storeChat(1, "Older", 100, "first words");
    storeChat(2, "Newer", 200, "latest words", 3);
    // A muted chat without a message: its sub line falls back to the text about its creation,
    // which counts as special, and its two silent notifications show as "…" instead of a number.
    QJsonObject mutedJson = chatJson(3, "Quiet", true, 50);
    mutedJson.insert("notificationStatus", 2);
    mutedJson.insert("silentNotificationsCount", 2);
    ChatManager::defaultManager().parseChat(mutedJson);

    const auto list = model(EntityListModel::Chats);
    QAbstractItemModelTester tester(list.get(), QAbstractItemModelTester::FailureReportingMode::Fatal);

    ASSERT_EQ(list->rowCount(), 3);
    // Ordered by sort timestamp, newest first: 200, 100, 50.
    EXPECT_EQ(column(*list, EntityListModel::MainTextRole), (QStringList{"Newer", "Older", "Quiet"}));
    EXPECT_EQ(column(*list, EntityListModel::SubTextRole),
              (QStringList{"latest words", "first words", "The group was created"}));
    EXPECT_EQ(column(*list, EntityListModel::SubTextSpecialRole), (QStringList{"false", "false", "true"}));
    EXPECT_EQ(column(*list, EntityListModel::BadgeTextRole), (QStringList{"3", "", "…"}));
    EXPECT_EQ(column(*list, EntityListModel::HasBadgeRole), (QStringList{"true", "false", "true"}));
    EXPECT_EQ(column(*list, EntityListModel::BadgeUnimportantRole), (QStringList{"false", "false", "true"}));
    EXPECT_EQ(column(*list, EntityListModel::MutedRole), (QStringList{"false", "false", "true"}));
    EXPECT_EQ(column(*list, EntityListModel::EntityIdRole), (QStringList{"2", "1", "3"}));
    EXPECT_EQ(column(*list, EntityListModel::ThumbnailTextRole), (QStringList{"Newer", "Older", "Quiet"}));
    EXPECT_EQ(list->roleNames().value(EntityListModel::SubTextSpecialRole), QByteArray("subTextSpecial"));
}

TEST_F(EntityListModelTest, eventRowsShowTheirEndAndStartEarliestFirst) {
    EventManager::defaultManager().parseEvent(
        eventJson(7, "Review", localSeconds(2025, 12, 16, 17, 0), localSeconds(2025, 12, 16, 18, 0)),
        nullptr);
    // Stored second but starting a day earlier, so it has to come first. It has no end, which
    // leaves its "until" text empty.
    EventManager::defaultManager().parseEvent(eventJson(8, "Kick-off", localSeconds(2025, 12, 15, 11, 0)),
                                              nullptr);
    const auto list = model(EntityListModel::Events);
    QAbstractItemModelTester tester(list.get(), QAbstractItemModelTester::FailureReportingMode::Fatal);

    EXPECT_EQ(column(*list, EntityListModel::MainTextRole), (QStringList{"Kick-off", "Review"}));
    EXPECT_EQ(column(*list, EntityListModel::UntilTextRole), (QStringList{"", enTime("until 6:00_PM")}));
    EXPECT_EQ(column(*list, EntityListModel::DateTextRole),
              (QStringList{enTime("Dec 15, 11:00_AM"), enTime("Dec 16, 5:00_PM")}));
}

TEST_F(EntityListModelTest, storeChangesRefreshRowsInPlace) {
    storeChat(1, "One", 100, "a");
    storeChat(2, "Two", 200, "b");
    storeChat(3, "Three", 300, "c");
    const auto list = model(EntityListModel::Chats);
    QAbstractItemModelTester tester(list.get(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    // The spies start after the first fill; from here to the end of the test they count only
    // updates.
    QSignalSpy resets(list.get(), &QAbstractItemModel::modelReset);
    QSignalSpy moves(list.get(), &QAbstractItemModel::rowsMoved);
    QSignalSpy inserts(list.get(), &QAbstractItemModel::rowsInserted);
    QSignalSpy removals(list.get(), &QAbstractItemModel::rowsRemoved);
    QSignalSpy changes(list.get(), &QAbstractItemModel::dataChanged);
    ASSERT_EQ(column(*list, EntityListModel::MainTextRole), (QStringList{"Three", "Two", "One"}));

    // A new message moves its chat to the top and changes its sub line only.
    storeChat(1, "One", 400, "news");
    // Storing a chat is one step and telling the list another: the expectations below hold once
    // the changes are published.
    ChatManager::defaultManager().publishChanges();
    EXPECT_EQ(column(*list, EntityListModel::MainTextRole), (QStringList{"One", "Three", "Two"}));
    EXPECT_EQ(list->data(list->index(0), EntityListModel::SubTextRole).toString(), QStringLiteral("news"));
    // Chat 1 went from row 2 to row 0 as a single move, so the view can keep its row instead of
    // building a new one.
    EXPECT_EQ(moves.count(), 1);
    ASSERT_EQ(changes.count(), 1);
    // The changed row is named by its position after the move.
    EXPECT_EQ(changes.at(0).at(0).toModelIndex().row(), 0);
    // The third argument of dataChanged lists the roles that changed; the name stayed the same and
    // must not be among them.
    EXPECT_TRUE(changes.at(0).at(2).value<QList<int>>().contains(EntityListModel::SubTextRole));
    EXPECT_FALSE(changes.at(0).at(2).value<QList<int>>().contains(EntityListModel::MainTextRole));

    // A chat that went away and one that came are removed and inserted where they belong.
    ChatManager::defaultManager().removeById(3);
    // Timestamp 150 lies below Two's 200, so the new chat becomes the last row and no other row
    // has to move.
    storeChat(4, "Four", 150, "d");
    ChatManager::defaultManager().publishChanges();
    EXPECT_EQ(column(*list, EntityListModel::MainTextRole), (QStringList{"One", "Two", "Four"}));
    EXPECT_EQ(removals.count(), 1);
    EXPECT_EQ(inserts.count(), 1);

    // Nothing changed: nothing is announced.
    changes.clear();
    ChatManager::defaultManager().publishChanges();
    // The chat list does not listen for this event, so it must pass without effect too.
    NotifierManager::defaultManager().notifyListeners(NotifierEvent::chatsUpdated);
    EXPECT_EQ(changes.count(), 0);
    // Covers the whole test: none of the updates above fell back to a reset.
    EXPECT_EQ(resets.count(), 0);
}

// A chat changed in place (read elsewhere, a draft) is named by the store; only its row is read again.
TEST_F(EntityListModelTest, aChatChangedInPlaceUpdatesItsRowOnly) {
    storeChat(1, "One", 100, "a", 2);
    storeChat(2, "Two", 200, "b", 5);
    const auto list = model(EntityListModel::Chats);
    QAbstractItemModelTester tester(list.get(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    ASSERT_EQ(column(*list, EntityListModel::BadgeTextRole), (QStringList{"5", "2"}));
    ChatManager &chats = ChatManager::defaultManager();
    // Without this, the announcement below would also name the chats just stored, and row 0 would
    // be read again.
    chats.announceChanges(); // the two chats stored above
    QSignalSpy changes(list.get(), &QAbstractItemModel::dataChanged);

    chats.getById(1)->clearNotifications();
    // Row 0 is now out of date on purpose. If the list read every row again, this would show up as
    // a second change.
    chats.getById(2)->clearNotifications(); // changed too, but nobody says so
    chats.markChanged(1);
    chats.announceChanges();

    // One signal for one row: chat 1, with the older timestamp, is row 1, and the first and last
    // index of the range are both 1.
    ASSERT_EQ(changes.count(), 1);
    EXPECT_EQ(changes.at(0).at(0).toModelIndex().row(), 1);
    EXPECT_EQ(changes.at(0).at(1).toModelIndex().row(), 1);
    const auto roles = changes.at(0).at(2).value<QList<int>>();
    EXPECT_TRUE(roles.contains(EntityListModel::HasBadgeRole));
    EXPECT_FALSE(roles.contains(EntityListModel::MainTextRole));
    EXPECT_EQ(list->data(list->index(1), EntityListModel::HasBadgeRole).toBool(), false);
}

TEST_F(EntityListModelTest, aStoreReorderedThroughoutIsShownAnew) {
    for (int id = 1; id <= 20; ++id) {
        // Timestamps 1001 to 1020: chat 20 is on top.
        storeChat(id, "Chat", 1000 + id, "x");
    }
    const auto list = model(EntityListModel::Chats);
    QAbstractItemModelTester tester(list.get(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    QSignalSpy resets(list.get(), &QAbstractItemModel::modelReset);
    for (int id = 1; id <= 20; ++id) {
        // Now 999 down to 980, which puts chat 1 on top and chat 20 last.
        storeChat(id, "Chat", 1000 - id, "x"); // the order turns round
    }
    ChatManager::defaultManager().publishChanges();
    // With nearly every row out of place, the list resets once instead of announcing a long series
    // of moves.
    EXPECT_EQ(resets.count(), 1);
    EXPECT_EQ(list->data(list->index(0), EntityListModel::EntityIdRole).toInt(), 1);
    EXPECT_EQ(list->data(list->index(19), EntityListModel::EntityIdRole).toInt(), 20);
}

TEST_F(EntityListModelTest, listenersLiveAsLongAsTheList) {
    NotifierManager &notifier = NotifierManager::defaultManager();
    // Others may already listen for this event, so the counts below are compared with this
    // starting value.
    const auto before = notifier.listenerCount(NotifierEvent::notificationsUpdated);
    {
        const auto list = model(EntityListModel::Notifications);
        EXPECT_EQ(notifier.listenerCount(NotifierEvent::notificationsUpdated), before + 1);
        EXPECT_EQ(notifier.listenerCount(NotifierEvent::notificationsCleared), 1u);
        // Changing the kind has to drop the listeners of the old kind, not just add those of the
        // new one.
        list->setKind(EntityListModel::Chats);
        EXPECT_EQ(notifier.listenerCount(NotifierEvent::notificationsUpdated), before);
        // The chat list follows the store's own change signal instead.
        EXPECT_EQ(notifier.listenerCount(NotifierEvent::chatsUpdated), 0u);
        EXPECT_EQ(notifier.listenerCount(NotifierEvent::chatMessagesUpdated), 0u);
    }
    // The list is gone at the end of the block, and none of its listeners may remain to be called.
    EXPECT_EQ(notifier.listenerCount(NotifierEvent::chatsUpdated), 0u);
    EXPECT_EQ(notifier.listenerCount(NotifierEvent::notificationsCleared), 0u);
}

TEST_F(EntityListModelTest, pagingFetchesOnceAtATimeUntilNothingNewComes) {
    storeChat(1, "One", 100, "a");
    storeChat(2, "Two", 200, "b");
    const auto list = model(EntityListModel::Chats);
    QAbstractItemModelTester tester(list.get(), QAbstractItemModelTester::FailureReportingMode::Fatal);

    // One step beyond the paging distance does nothing; the distance itself, tried next, already
    // starts a fetch.
    list->scrolled(EntityListModel::pagingDistance + 1);
    EXPECT_FALSE(list->loading());

    // Holding the answer keeps the fetch running for as long as the test needs to look at it.
    server->holdAnswers();
    list->scrolled(EntityListModel::pagingDistance);
    EXPECT_TRUE(list->loading());
    ASSERT_TRUE(QTest::qWaitFor([&] { return server->received().size() == 1; }, 10000));
    // Both calls fall into the running fetch and must not start another.
    list->scrolled(0);
    list->scrolled(10);
    // A request that should not come cannot be waited for, so a short pause gives it the chance to
    // arrive.
    QTest::qWait(50);
    EXPECT_EQ(server->received().size(), 1u);

    // The last row is the oldest chat; the next page starts below it.
    const auto first = server->received().at(0);
    EXPECT_TRUE(QString::fromStdString(first.path).endsWith(QStringLiteral("/users/1/conversations")));
    // Id and timestamp both come from the last row, chat 1 with timestamp 100.
    EXPECT_EQ(sentValue(first, "olderThanID"), QStringLiteral("1"));
    EXPECT_EQ(sentValue(first, "olderThanTimestamp"), QStringLiteral("100"));

    // A page with an older chat: the list grows and may page again.
    QJsonObject older = chatJson(5, "Five", true, 50);
    // Timestamp 50 is older than every stored chat, so chat 5 becomes the last row and the
    // starting point of the next page.
    older.insert("lastMessage", messageJson(500, "e", 50));
    // Set while the request is still held, so that the page is ready when the answer goes out.
    server->setAnswer(answerChats({older}));
    server->releaseAnswers();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !list->loading(); }, 10000));
    EXPECT_FALSE(list->atEnd());
    EXPECT_EQ(column(*list, EntityListModel::MainTextRole), (QStringList{"Two", "One", "Five"}));

    // An empty page: the end is reached and scrolling asks no more.
    server->setAnswer(answerChats({}));
    pageAndWait(*list);
    EXPECT_TRUE(list->atEnd());
    // The second request starts below the chat that the first page brought.
    EXPECT_EQ(sentValue(server->received().at(1), "olderThanID"), QStringLiteral("5"));
    list->scrolled(0);
    EXPECT_FALSE(list->loading());
    EXPECT_EQ(server->received().size(), 2u);

    // New data announced: paging is possible again.
    ChatManager::defaultManager().markChanged(1);
    ChatManager::defaultManager().publishChanges();
    // A published change lifts the end mark, even though chat 1 was only marked and no row was
    // added.
    EXPECT_FALSE(list->atEnd());
    pageAndWait(*list);
    // The third request proves that paging really resumed; the wait alone would also pass without
    // one.
    EXPECT_EQ(server->received().size(), 3u);
}

TEST_F(EntityListModelTest, aFailedPageEndsPagingAndIsLogged) {
    storeChat(1, "One", 100, "a");
    const auto list = model(EntityListModel::Chats);
    // The HTTP status stays 200; the failure is told only by the code in the body.
    server->setAnswer(R"({"status":{"code":1200}})");
    LogCapture log;
    pageAndWait(*list);
    // A failure ends paging just as an empty page does, so further scrolling does not repeat the
    // failing request.
    EXPECT_TRUE(list->atEnd());
    EXPECT_TRUE(log.logged("tavuna.ui", QtWarningMsg, QStringLiteral("could not fetch older items")));
}

TEST_F(EntityListModelTest, emptyListsAndListsWithoutPagingNeverFetch) {
    const auto chats = model(EntityListModel::Chats);
    // Without a row there is no oldest chat to page from.
    chats->scrolled(0);
    EventManager::defaultManager().parseEvent(eventJson(8, "Kick-off", localSeconds(2025, 12, 15, 11, 0)),
                                              nullptr);
    const auto events = model(EntityListModel::Events);
    // This list does have a row, but its kind does not page.
    events->scrolled(0);
    QTest::qWait(50);
    EXPECT_FALSE(chats->loading());
    EXPECT_FALSE(events->loading());
    EXPECT_TRUE(server->received().empty());
}

// The message id follows from the notification id: notification 1 is about message 7001, the
// number tapsOpenTheDetailPage looks for.
QJsonObject notificationJson(qint64 id, int status, qint64 created) {
    return QJsonObject{{"id", id},
                       {"status", status},
                       {"creationTimestamp", created},
                       {"creator", QJsonObject{{"id", 2}, {"displayName", "Bruno Berg"}}},
                       {"type", 7},
                       // Each about a message of its own, so that grouping keeps them apart.
                       {"listenerMessageID", 8000 + id},
                       {"message", QJsonObject{{"id", 7000 + id}, {"text", "Budget"}}}};
}

// The same envelope as answerChats(), with the items under "notifications".
std::string notificationPage(const QJsonArray &notifications) {
    const QJsonObject answer{{"status", QJsonObject{{"code", 0}}},
                             {"requestTimestamp", 1765800400},
                             {"notifications", notifications}};
    return QJsonDocument(answer).toJson(QJsonDocument::Compact).toStdString();
}

// One combination of settings and the second request it must lead to. The last two fields are the
// expected "olderThanID" and "statusForOrder", where "<absent>" means that the parameter is not
// sent.
struct NotificationPagingCase {
    const char *name;
    bool unreadFirst;
    bool grouped;
    bool clearedBetween;
    const char *secondPageFrom;
    const char *statusForOrder;
};

class NotificationPaging : public EntityListModelTest,
                           public ::testing::WithParamInterface<NotificationPagingCase> {};

// The first page arrives in an order that differs from the display order, so its last notification
// (3) is not the last row shown (4).
TEST_P(NotificationPaging, continuesFromTheRightNotification) {
    const NotificationPagingCase &c = GetParam();
    // Both settings are written before anything is stored or listed, so they already apply to the
    // first ordering.
    settings().setValue(QStringLiteral("unreadNotificationsFirst"), c.unreadFirst ? "1" : "0");
    settings().setValue(QStringLiteral("groupNotifications"), c.grouped ? "1" : "0");
    // Two read notifications to start with. The older one, 2, is the last row and so the start of
    // the first page.
    NotificationManager::defaultManager().parseNotification(notificationJson(1, 1, 1000), nullptr);
    NotificationManager::defaultManager().parseNotification(notificationJson(2, 1, 900), nullptr);
    const auto list = model(EntityListModel::Notifications);
    QAbstractItemModelTester tester(list.get(), QAbstractItemModelTester::FailureReportingMode::Fatal);

    // Sent as 4, then 3, although 3 is newer. By time the rows are 1, 2, 3, 4; with unread first
    // they are 3, 1, 2, 4, since 3 has status 0. Either way the last row is 4, while the last one
    // received is 3.
    server->setAnswer(notificationPage({notificationJson(4, 1, 700), notificationJson(3, 0, 800)}));
    pageAndWait(*list);
    ASSERT_EQ(server->received().size(), 1u);
    EXPECT_EQ(sentValue(server->received().at(0), "olderThanID"), QStringLiteral("2"));
    ASSERT_EQ(list->rowCount(), 4);
    ASSERT_EQ(list->data(list->index(3), EntityListModel::EntityIdRole).toInt(), 4);

    if (c.clearedBetween) {
        // After this event the list no longer goes by the last notification received and falls
        // back to its last row.
        NotifierManager::defaultManager().notifyListeners(NotifierEvent::notificationsCleared);
    }
    server->setAnswer(notificationPage({}));
    pageAndWait(*list);
    ASSERT_EQ(server->received().size(), 2u);
    EXPECT_EQ(sentValue(server->received().at(1), "olderThanID"), QString::fromUtf8(c.secondPageFrom))
        << c.name;
    EXPECT_EQ(sentValue(server->received().at(1), "statusForOrder"), QString::fromUtf8(c.statusForOrder))
        << c.name;
    EXPECT_TRUE(list->atEnd());
}

// In plain display order the next page starts from the last row, 4. Grouped or with unread first
// it starts from the last one received, 3, unless a clearing came between. "statusForOrder" is
// sent only with unread first and holds the status of the starting notification: 0 for 3, 1 for 4.
INSTANTIATE_TEST_SUITE_P(
    Settings, NotificationPaging,
    ::testing::Values(NotificationPagingCase{"display order", false, false, false, "4", "<absent>"},
                      NotificationPagingCase{"grouped", false, true, false, "3", "<absent>"},
                      NotificationPagingCase{"unread first", true, false, false, "3", "0"},
                      NotificationPagingCase{"unread first, then cleared", true, false, true, "4", "1"},
                      NotificationPagingCase{"grouped, then cleared", false, true, true, "4", "<absent>"}),
    [](const auto &info) {
        // GoogleTest allows only letters, digits and underscores in these names: "grouped, then
        // cleared" becomes "grouped__then_cleared".
        std::string name = info.param.name;
        std::replace_if(
            name.begin(), name.end(), [](char ch) { return !std::isalnum(ch); }, '_');
        return name;
    });

TEST_F(EntityListModelTest, tapsOpenTheDetailPage) {
    QJsonObject event = eventJson(7, "Review", localSeconds(2025, 12, 16, 17, 0));
    // The id that has to turn up in the opened link.
    event.insert("message", QJsonObject{{"id", 4711}});
    EventManager::defaultManager().parseEvent(event, nullptr);
    const auto events = model(EntityListModel::Events);
    LogCapture log;
    events->activate(0);
    // A row out of range must be ignored: the count below stays at one opened link.
    events->activate(5); // no such row
    EXPECT_TRUE(log.lines().contains(QStringLiteral("clicked item: Review")));
    // The fixture put a RecordingUrlOpener in here, which is what makes this cast valid.
    auto &opener = static_cast<RecordingUrlOpener &>(*urlOpener);
    ASSERT_EQ(opener.opened.size(), 1);
    EXPECT_TRUE(opener.opened.at(0).toString().contains(QStringLiteral("4711")));

    NotificationManager::defaultManager().parseNotification(notificationJson(1, 0, 1000), nullptr);
    const auto notifications = model(EntityListModel::Notifications);
    notifications->activate(0);
    // The recorder is shared by both lists, so the second link adds to the first.
    ASSERT_EQ(opener.opened.size(), 2);
    // The link names the message, 7000 + 1, and not the listener message 8001.
    EXPECT_TRUE(opener.opened.at(1).toString().contains(QStringLiteral("7001")));
}

} // namespace
