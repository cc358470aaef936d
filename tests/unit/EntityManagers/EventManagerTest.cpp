/*
 * Checks how the event store turns service answers and directly parsed JSON into held events, an
 * unread count and pending reminders, measured against a fixed clock. Tests of fetching set an
 * answer, await fetchEvents and then read the store, the recorded requests or the published bus
 * events; the others feed parseEvent and run one store operation. Store and notification manager
 * are reached through defaultManager, so a reminder queued while parsing is visible to later steps
 * of the same test.
 */
#include "EntityManagers/EventManager.h"

#include "Notifications/PlatformNotificationManager.h"
#include "StoreTest.h"

#include <QJsonArray>

namespace {
// 300 seconds before the requestTimestamp in eventsAnswer, so a test can tell the service's time
// from the clock's.
constexpr qint64 now = 1765800000;

class EventManagerTest : public StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        clock().time = QDateTime::fromSecsSinceEpoch(now);
    }

    static EventManager &store() { return EventManager::defaultManager(); }

    // A start or end that is not given leaves its key out altogether instead of sending null.
    static QJsonObject eventJson(qint64 id, std::optional<qint64> start, std::optional<qint64> end = {},
                                 int userStatus = 0) {
        QJsonObject json{
            {"id", id}, {"title", QStringLiteral("Event %1").arg(id)}, {"userStatus", userStatus}};
        if (start) {
            json.insert("startTimestamp", *start);
        }
        if (end) {
            json.insert("endTimestamp", *end);
        }
        return json;
    }
    static std::string eventsAnswer(const QJsonArray &events) {
        const QJsonObject answer{
            {"status", QJsonObject{{"code", 0}}}, {"requestTimestamp", 1765800300}, {"events", events}};
        return QJsonDocument(answer).toJson(QJsonDocument::Compact).toStdString();
    }
    // Keeps the order of the list, so comparing the result also checks the sorting.
    static QList<qint64> ids(const QList<EventPtr> &list) {
        QList<qint64> result;
        for (const auto &event : list) {
            result.append(event->id());
        }
        return result;
    }
};
} // namespace

TEST_F(EventManagerTest, FirstFetchSendsTheLimitAndAnIncrementalOneTheChangeTime) {
    answer(eventsAnswer({}));
    // The true asks for an increment, but without a stored time the store falls back to the
    // limited request. This answer's requestTimestamp, 1765800300, becomes the change time of the
    // second request.
    awaitTask(store().fetchEvents(nullptr, true)); // no last-fetch time yet: a first fetch
    awaitTask(store().fetchEvents(nullptr, true));
    // With false the stored time is ignored and the limited request is sent again.
    awaitTask(store().fetchEvents(nullptr, false));

    const auto received = server->received();
    ASSERT_EQ(received.size(), 3u);
    EXPECT_EQ(received[0].target, "/v3/users/1/events?limit=20&markupMode=none");
    EXPECT_EQ(received[1].target,
              "/v3/users/1/events?changedLaterThanTimestamp=1765800300&includeDeclined=1&markupMode=none");
    EXPECT_EQ(received[2].target, "/v3/users/1/events?limit=20&markupMode=none");
}

TEST_F(EventManagerTest, FetchStoresCountsAppendsNewUpcomingEventsAndPublishes) {
    // Recording starts before the direct parse, so the exact list expected below covers that step
    // too.
    recordEvents({NotifierEvent::eventsUpdated, NotifierEvent::badgesShouldUpdate});
    store().parseEvent(eventJson(30, now + 7200), nullptr); // known before the fetch
    // 33 has a number as its title and is dropped without failing the fetch. 30, 31 and 34 carry
    // userStatus 1, which gives the unread count of 3; 32 has 0.
    answer(eventsAnswer({eventJson(30, now + 7200, {}, 1), eventJson(31, now + 3600, {}, 1),
                         eventJson(32, now - 3600, now + 3600), QJsonObject{{"id", 33}, {"title", 5}},
                         eventJson(34, {}, {}, 1)}));
    auto items = std::make_shared<NotificationItems>();

    const Response response = awaitTask(store().fetchEvents(items, false));

    EXPECT_TRUE(response.success());
    EXPECT_EQ(store().lastFetched(), "1765800300");
    // An event without a start sorts first, the rest by ascending start: 34, then 32 at -3600, 31
    // at +3600 and 30 at +7200.
    EXPECT_EQ(ids(store().updateOrderedEntities()), (QList<qint64>{34, 32, 31, 30}));
    // Only 31 is new and still ahead; 30 was known, 32 has begun, 34 has no start.
    ASSERT_EQ(items->size(), 1);
    EXPECT_EQ(items->front()->id(), 31);
    EXPECT_EQ(store().unreadEventsCount(), 3);
    EXPECT_EQ(published,
              (std::vector<NotifierEvent>{NotifierEvent::badgesShouldUpdate, NotifierEvent::eventsUpdated}));
    // Every parsed event with a start waits for its reminder.
    EXPECT_EQ(PlatformNotificationManager::defaultManager().pendingReminders(), (QSet<qint64>{30, 31, 32}));
}

TEST_F(EventManagerTest, AWithdrawnEventIsRemovedWithItsReminder) {
    store().parseEvent(eventJson(30, now + 7200), nullptr);
    ASSERT_TRUE(PlatformNotificationManager::defaultManager().pendingReminders().contains(30));

    // A userStatus of 6 takes the event out of the store, yet parseEvent still returns the object,
    // so a non-null result does not mean that the event is held.
    const EventPtr withdrawn = store().parseEvent(eventJson(30, now + 7200, {}, 6), nullptr);

    ASSERT_TRUE(withdrawn);
    EXPECT_FALSE(store().getById(30));
    EXPECT_EQ(notificationService().cancelled, QList<qint64>{30});
    EXPECT_FALSE(PlatformNotificationManager::defaultManager().pendingReminders().contains(30));
}

TEST_F(EventManagerTest, FailedFetchLeavesTheStoreAndNoOwnUserSendsNothing) {
    store().parseEvent(eventJson(30, now + 7200), nullptr);
    // The answer has no requestTimestamp and a failing code: event 30 must survive the empty list,
    // and no last-fetch time may appear.
    answer(R"({"status":{"code":9}, "events": []})");
    EXPECT_EQ(awaitTask(store().fetchEvents(nullptr, false)).errorCode(), 9);
    EXPECT_EQ(store().getItemCount(), 1);
    EXPECT_EQ(store().lastFetched(), std::nullopt);

    UserManager::defaultManager().clearOwnUser();
    EXPECT_EQ(awaitTask(store().fetchEvents(nullptr, false)).errorCode(), Response::genericFailureCode);
    // Still the one request from the first fetch: without an own user the failure is produced
    // before anything is sent.
    EXPECT_EQ(server->received().size(), 1u);
}

TEST_F(EventManagerTest, RemoveOldEventsKeepsRunningAndUndatedEvents) {
    store().parseEvent(eventJson(1, now - 3600, now - 60), nullptr);   // ended a minute ago
    store().parseEvent(eventJson(2, now - 60), nullptr);               // no end, began a minute ago
    store().parseEvent(eventJson(3, now - 3600, now + 3600), nullptr); // running now
    store().parseEvent(eventJson(4, {}), nullptr);                     // neither start nor end
    store().parseEvent(eventJson(5, now + 60), nullptr);               // ahead
    store().parseEvent(eventJson(6, {}, now - 1), nullptr);            // only an end, past

    store().removeOldEvents();

    // The end decides where there is one, otherwise the start. So 1, 2 and 6 go, and 4 stays
    // because it has no time to compare.
    EXPECT_EQ(ids(store().updateOrderedEntities()), (QList<qint64>{4, 3, 5}));
}

TEST_F(EventManagerTest, RemoveOldEventsComparesWithTheFractionOfTheSecond) {
    // Half a second past the event's end. Cut to whole seconds, clock and end would be equal and
    // the case would not be tested.
    clock().time = QDateTime::fromMSecsSinceEpoch(now * 1000 + 500);
    store().parseEvent(eventJson(1, now - 10, now), nullptr);
    store().removeOldEvents();
    EXPECT_EQ(store().getItemCount(), 0);
}

TEST_F(EventManagerTest, UnreadCountIsTheNumberOfNewEvents) {
    store().parseEvent(eventJson(1, now + 60, {}, 1), nullptr);
    store().parseEvent(eventJson(2, now + 60, {}, 0), nullptr);
    // Built by hand because eventJson writes userStatus as a number. The string "1" counts as new
    // as well, so 1 and 3 make the expected 2.
    store().parseEvent(QJsonObject{{"id", 3}, {"startTimestamp", now + 60}, {"userStatus", "1"}}, nullptr);
    store().updateUnreadEvents();
    EXPECT_EQ(store().unreadEventsCount(), 2);
}

TEST_F(EventManagerTest, EnqueueAllQueuesEveryEventOnlyWhenEventNotificationsAreOn) {
    // Switched off before parsing, because parseEvent queues reminders itself when notifications
    // are on.
    settings().setValue("pnEvents", "0");
    store().parseEvent(eventJson(1, now + 60), nullptr);
    store().parseEvent(eventJson(2, {}), nullptr);
    auto &desktop = PlatformNotificationManager::defaultManager();
    store().enqueueAllNotifications();
    EXPECT_TRUE(desktop.pendingReminders().isEmpty());

    settings().setValue("pnEvents", "1");
    store().enqueueAllNotifications();
    // Event 2 has no start, so there is no moment to remind at and it is left out even when
    // switched on.
    EXPECT_EQ(desktop.pendingReminders(), QSet<qint64>{1});
}
