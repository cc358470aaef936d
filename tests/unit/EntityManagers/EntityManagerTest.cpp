/*
 * Checks the coordinator that fetches the stores together: which events a fetch publishes, when
 * new items become desktop notifications, when a short notification list is topped up, how fetch
 * times are saved and how links are built and opened. One canned answer serves all requests of a
 * fetch, and clock and settings are fixed where they matter. fetchAll() is the full fetch, with
 * loading events and no toasts; fetchAll(true) is the incremental one, with toasts and no loading
 * events. State sits in shared default instances, so items from one fetch are still stored during
 * the next.
 */
#include "EntityManagers/EntityManager.h"

#include "EntityManagers/ChatManager.h"
#include "EntityManagers/EventManager.h"
#include "EntityManagers/NotificationManager.h"
#include "StoreTest.h"

#include <QJsonArray>
#include <QSettings>
#include <QTest>
#include <set>

namespace {
constexpr qint64 now = 1765800000; // Monday 15 December 2025, noon UTC

class EntityManagerTest : public StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        clock().time = QDateTime::fromSecsSinceEpoch(now);
        answer(allStoresAnswer({}, {}));
    }

    static EntityManager &coordinator() { return EntityManager::defaultManager(); }
    static NotificationManager &notifications() { return NotificationManager::defaultManager(); }
    static EventManager &events() { return EventManager::defaultManager(); }

    // The message id is 7000 plus the notification id, so that a detail link shows which of the
    // two was used. Status 0 is unread and 1 is read. Parsing one also stores its creator, user 2.
    static QJsonObject notificationJson(qint64 id, int status, qint64 created) {
        return {{"id", id},
                {"status", status},
                {"creationTimestamp", created},
                {"creator", QJsonObject{{"id", 2}, {"displayName", "Bruno Berg"}}},
                {"type", 7},
                {"message", QJsonObject{{"id", 7000 + id}, {"subject", "Budget approved"}}}};
    }
    // A userStatus of 1 makes the event one for the user, which can raise a toast; with 0 it
    // raises none.
    static QJsonObject eventJson(qint64 id, qint64 start, int userStatus) {
        return {{"id", id},
                {"title", QStringLiteral("Event %1").arg(id)},
                {"startTimestamp", start},
                {"creator", QJsonObject{{"id", 3}, {"displayName", "Clara Christ"}}},
                {"userStatus", userStatus}};
    }
    // One answer that serves every store: each reads its own key.
    static std::string allStoresAnswer(const QJsonArray &eventList, const QJsonArray &notificationList) {
        // The count is independent of the list: the unread total becomes 4 even when the list
        // holds a single unread entry.
        const QJsonObject answer{{"status", QJsonObject{{"code", 0}}},
                                 {"requestTimestamp", 1765800400},
                                 {"events", eventList},
                                 {"notifications", notificationList},
                                 {"count", 4}};
        return QJsonDocument(answer).toJson(QJsonDocument::Compact).toStdString();
    }
    // Enough read notifications, shown one by one, that a fetch does not top the list up.
    void fillNotificationList() {
        settings().setValue("groupNotifications", "0");
        // Fifteen is the smallest number that prevents a top-up; with 14 entries the fetch would
        // send one more request. The null list means that none of them is collected as a new item.
        for (qint64 id = 1; id <= 15; ++id) {
            notifications().parseNotification(notificationJson(id, 1, 1765000000 + id), nullptr);
        }
    }
    QStringList toastBodies() {
        QStringList bodies;
        for (const Toast &toast : toasts().shown) {
            bodies.append(toast.body);
        }
        return bodies;
    }
};
} // namespace

TEST_F(EntityManagerTest, FullFetchPublishesStartBadgesAndEndAndRaisesNothing) {
    recordEvents(
        {NotifierEvent::loadingStarted, NotifierEvent::badgesShouldUpdate, NotifierEvent::loadingFinished});
    bool loadingWhenStarted = false;
    // Reading the flag inside the callback shows that loading is already set when loadingStarted
    // goes out, which a check after the fetch could not.
    auto onStart = makeNotifierCallback([&] { loadingWhenStarted = coordinator().isLoading(); });
    NotifierManager::defaultManager().addListener(NotifierEvent::loadingStarted, onStart);
    answer(allStoresAnswer({eventJson(31, now + 3600, 1)}, {notificationJson(401, 0, now - 60)}));

    EXPECT_TRUE(awaitTask(coordinator().fetchAll()));

    EXPECT_TRUE(loadingWhenStarted);
    EXPECT_FALSE(coordinator().isLoading());
    ASSERT_GE(published.size(), 3u);
    EXPECT_EQ(published.front(), NotifierEvent::loadingStarted);
    EXPECT_EQ(published[published.size() - 2], NotifierEvent::badgesShouldUpdate);
    EXPECT_EQ(published.back(), NotifierEvent::loadingFinished);
    EXPECT_EQ(std::count(published.begin(), published.end(), NotifierEvent::loadingFinished), 1);
    // The same event and an unread notification would raise toasts in an incremental fetch; a full
    // fetch stores them in silence.
    EXPECT_TRUE(toasts().shown.empty());
    EXPECT_TRUE(events().getById(31));
    EXPECT_TRUE(notifications().getById(401));
    EXPECT_EQ(notifications().unreadNotificationsCount(), 4);
}

TEST_F(EntityManagerTest, TheStoreRequestsRunAtTheSameTime) {
    // The answers are held back before the fetch begins. If the stores waited for each other, only
    // the first request would arrive and the wait below would end after 10 seconds without
    // reaching three.
    server->holdAnswers();
    auto running = coordinator().fetchAll();

    // Every request reaches the service before any of them is answered.
    EXPECT_TRUE(QTest::qWaitFor([&] { return server->received().size() >= 3; }, 10000));
    EXPECT_FALSE(running.isReady());
    server->releaseAnswers();
    EXPECT_TRUE(awaitTask(std::move(running)));

    // Requests arrive in no fixed order, so they are counted by path. The notification store is
    // empty here, and an empty list is not topped up, so its path appears once.
    std::multiset<std::string> paths;
    for (const auto &received : server->received()) {
        paths.insert(received.path);
    }
    EXPECT_EQ(paths.count("/v3/users/1/events"), 1u);
    EXPECT_EQ(paths.count("/v3/users/1/notifications"), 1u);
    EXPECT_EQ(paths.count("/v3/users/1/notifications/count"), 1u);
}

TEST_F(EntityManagerTest, IncrementalFetchRaisesDesktopNotificationsForNewItems) {
    fillNotificationList();
    recordEvents(
        {NotifierEvent::loadingStarted, NotifierEvent::badgesShouldUpdate, NotifierEvent::loadingFinished});
    answer(allStoresAnswer({eventJson(31, now + 3600, 1), eventJson(32, now + 3600, 0)},
                           {notificationJson(401, 0, now - 60), notificationJson(402, 1, now - 30)}));

    EXPECT_TRUE(awaitTask(coordinator().fetchAll(true)));

    EXPECT_EQ(std::count(published.begin(), published.end(), NotifierEvent::loadingStarted), 0);
    EXPECT_EQ(std::count(published.begin(), published.end(), NotifierEvent::loadingFinished), 0);
    EXPECT_EQ(published.back(), NotifierEvent::badgesShouldUpdate);
    // The new event for the user, and the new unread notification; not the event of status 0 nor the
    // notification that arrived read.
    // The stores add their items as their answers arrive, in any order.
    QStringList bodies = toastBodies();
    bodies.sort();
    EXPECT_EQ(bodies, (QStringList{"Budget approved", "Event 31"}));
}

TEST_F(EntityManagerTest, NewItemsOfAKindThatIsSwitchedOffRaiseNothing) {
    fillNotificationList();
    settings().setValue("pnEvents", "0");
    answer(allStoresAnswer({eventJson(31, now + 3600, 1)}, {notificationJson(401, 0, now - 60)}));
    awaitTask(coordinator().fetchAll(true));
    EXPECT_EQ(toastBodies(), QStringList{"Budget approved"});

    settings().setValue("pnEvents", "1");
    settings().setValue("pnNotifications", "0");
    // Ids 33 and 403 are used because 31 and 401 are already stored by now. The toast from the
    // first round is still in the list, so the last check covers both rounds.
    answer(allStoresAnswer({eventJson(33, now + 3600, 1)}, {notificationJson(403, 0, now - 60)}));
    awaitTask(coordinator().fetchAll(true));
    EXPECT_EQ(toastBodies(), (QStringList{"Budget approved", "Event 33"}));
}

TEST_F(EntityManagerTest, DesktopNotificationsOnlyWithinTheWorkingHours) {
    fillNotificationList();
    struct Case {
        const char *name;
        QString limit;
        QDateTime localTime;
        bool raises;
    };
    // The limit includes its first hour and excludes its last: with 8-17, 8:00 and 16:59 raise a
    // toast, 7:59 and 17:00 do not. Saturday and Sunday are refused under a limit, though 10:00 is
    // within the hours. An empty limit lifts both rules, so Saturday at 3:00 passes.
    const std::vector<Case> cases{
        {"Saturday", "8-17", QDateTime(QDate(2025, 12, 13), QTime(10, 0)), false},
        {"Sunday", "8-17", QDateTime(QDate(2025, 12, 14), QTime(10, 0)), false},
        {"Monday 7:59", "8-17", QDateTime(QDate(2025, 12, 15), QTime(7, 59)), false},
        {"Monday 8:00", "8-17", QDateTime(QDate(2025, 12, 15), QTime(8, 0)), true},
        {"Monday 16:59", "8-17", QDateTime(QDate(2025, 12, 15), QTime(16, 59)), true},
        {"Monday 17:00", "8-17", QDateTime(QDate(2025, 12, 15), QTime(17, 0)), false},
        {"Friday 12:00", "9-17", QDateTime(QDate(2025, 12, 19), QTime(12, 0)), true},
        {"Saturday without a limit", "", QDateTime(QDate(2025, 12, 13), QTime(3, 0)), true},
    };
    qint64 id = 500;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        settings().setValue("notificationTimeLimit", c.limit);
        clock().time = c.localTime;
        toasts().shown.clear();
        ++id;
        answer(allStoresAnswer({}, {notificationJson(id, 0, now - 60)}));

        EXPECT_TRUE(awaitTask(coordinator().fetchAll(true)));

        EXPECT_EQ(toasts().shown.size(), c.raises ? 1u : 0u);
    }
}

TEST_F(EntityManagerTest, AShortNotificationListIsToppedUpWithOlderOnes) {
    struct Case {
        int stored;
        bool topsUp;
    };
    // The list is topped up from 1 to 14 entries: an empty one has no last entry to continue from,
    // and 15 are enough.
    for (const Case c : {Case{0, false}, Case{1, true}, Case{14, true}, Case{15, false}}) {
        SCOPED_TRACE(testing::Message() << c.stored << " notifications");
        notifications().clearAll();
        for (qint64 id = 1; id <= c.stored; ++id) {
            // The oldest, id 1, is unread and comes last.
            notifications().parseNotification(notificationJson(id, id == 1 ? 0 : 1, 1765000000 + id * 10),
                                              nullptr);
        }
        settings().setValue("unreadNotificationsFirst", "0");
        settings().setValue("groupNotifications", "0");
        const std::size_t sentBefore = server->received().size();
        LogCapture log;

        EXPECT_TRUE(awaitTask(coordinator().fetchAll()));

        // Four requests of the fetch itself, and the top-up started before the fetch completed.
        EXPECT_EQ(log.apiCalls().size(), c.topsUp ? 5 : 4);
        if (c.topsUp) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return server->received().size() == sentBefore + 5; }, 10000));
            // The top-up starts from id 1, created at 1765000000 + 1 * 10 = 1765000010, and sends
            // both values.
            bool found = false;
            for (const auto &received : server->received()) {
                found = found || received.target ==
                                     "/v3/users/1/notifications?projectRelated=1&includeTasks=1"
                                     "&olderThanTimestamp=1765000010&olderThanID=1&limit=40"
                                     "&markupMode=none";
            }
            EXPECT_TRUE(found);
        }
    }
}

TEST_F(EntityManagerTest, TheTopUpContinuesAfterTheLastEntryInItsReadState) {
    notifications().parseNotification(notificationJson(7, 1, 1765000070), nullptr);
    // Here the unread-first order is in force, so the request adds orderByStatus and passes the
    // status of entry 7, which is 1, as statusForOrder. Time and id then continue within the read
    // entries.
    const Response response =
        awaitTask(coordinator().fetchAdditionalNotifications(notifications().getById(7)));
    EXPECT_TRUE(response.success());
    EXPECT_EQ(onlySent().query, (Query{{"projectRelated", "1"},
                                       {"includeTasks", "1"},
                                       {"olderThanTimestamp", "1765000070"},
                                       {"olderThanID", "7"},
                                       {"limit", "40"},
                                       {"orderByStatus", "1"},
                                       {"statusForOrder", "1"},
                                       {"markupMode", "none"}}));
}

TEST_F(EntityManagerTest, AnUnreadableAnswerEndsTheFetchWithFalseAndStopsLoading) {
    recordEvents({NotifierEvent::loadingFinished});
    answer("this is not json");

    // Unreadable text makes the result false, but loading still has to end; otherwise isLoading()
    // would stay true and loadingFinished would be missed.
    EXPECT_FALSE(awaitTask(coordinator().fetchAll()));

    EXPECT_FALSE(coordinator().isLoading());
    EXPECT_EQ(published, std::vector<NotifierEvent>{NotifierEvent::loadingFinished});
}

TEST_F(EntityManagerTest, FailedRequestsStillCompleteTheFetch) {
    // A well-formed answer with an error code is different from unreadable text: the fetch
    // completes with true. No last-fetch time is set, so nothing is marked as fetched.
    answer(R"({"status":{"code":1012}})");
    EXPECT_TRUE(awaitTask(coordinator().fetchAll()));
    EXPECT_EQ(events().lastFetched(), std::nullopt);
}

TEST_F(EntityManagerTest, LastFetchTimesAreSavedAfterAFetchAndLoadedBack) {
    answer(allStoresAnswer({}, {}));
    EXPECT_TRUE(awaitTask(coordinator().fetchAll()));
    EXPECT_TRUE(awaitTask(coordinator().storeLastFetchedTimestamps()));

    QSettings saved(settings().preferenceFile(), QSettings::IniFormat);
    EXPECT_EQ(saved.value("emLastFetchedEvents").toString(), "1765800400");
    EXPECT_EQ(saved.value("emLastFetchedNotifications").toString(), "1765800400");
    EXPECT_FALSE(saved.contains("emLastFetchedChats")); // the chat store has not fetched

    // The second half goes the other way, with values unlike those in the stores. Removing the
    // notification time must also reset the store, which held 1765800400, to none.
    settings().setValue("emLastFetchedChats", "111");
    settings().setValue("emLastFetchedEvents", "222");
    settings().setValue("emLastFetchedNotifications", std::nullopt);
    coordinator().loadLastFetchedTimestamps();
    EXPECT_EQ(ChatManager::defaultManager().lastFetched(), "111");
    EXPECT_EQ(events().lastFetched(), "222");
    EXPECT_EQ(notifications().lastFetched(), std::nullopt);
}

TEST_F(EntityManagerTest, ClearAllEmptiesEveryStoreAndKeepsTheOwnUser) {
    events().parseEvent(eventJson(31, now + 3600, 1), nullptr);
    notifications().parseNotification(notificationJson(401, 0, now), nullptr);
    // User 2 came in as the creator of notification 401. Its presence now gives the later check
    // for its absence a meaning.
    ASSERT_TRUE(UserManager::defaultManager().getById(2));
    recordEvents({NotifierEvent::notificationsCleared, NotifierEvent::badgesShouldUpdate});

    coordinator().clearAll();

    EXPECT_EQ(events().getItemCount(), 0);
    EXPECT_EQ(notifications().getItemCount(), 0);
    EXPECT_FALSE(UserManager::defaultManager().getById(2));
    EXPECT_TRUE(UserManager::defaultManager().ownUser());
    EXPECT_EQ(published, (std::vector<NotifierEvent>{NotifierEvent::notificationsCleared,
                                                     NotifierEvent::badgesShouldUpdate}));
}

TEST_F(EntityManagerTest, FileAndDetailLinksPointToTheRedirectPage) {
    const QString host = QStringLiteral("https://") + server->address();
    const FileAttachment file(QJsonObject{{"fileHash", "abc"}});
    EXPECT_EQ(coordinator().getFileUrl(file), host + "/redirect?target=file&id=abc&sid=&device=vodudoz");
    EXPECT_EQ(coordinator().getFileUrl(FileAttachment(QJsonObject{{"filename", "a.pdf"}})), std::nullopt);

    // The link uses the id of the message, 7000 + 401, and not that of the notification. An item
    // without a message has no detail link, just as a file without a hash has no file link.
    const Notification notification(notificationJson(401, 0, now));
    EXPECT_EQ(coordinator().getDetailUrl(notification),
              host + "/redirect?target=message&id=7401&sid=&device=vodudoz");
    const Event withoutMessage(QJsonObject{{"id", 31}});
    EXPECT_EQ(coordinator().getDetailUrl(withoutMessage), std::nullopt);
}

TEST_F(EntityManagerTest, AFileHashCannotAddParametersToTheLink) {
    // Put in unencoded, this hash would end the id and add a second sid. Encoded as %26sid%3Dx it
    // stays one value, and parsing the link back yields one sid and the original text.
    const FileAttachment file(QJsonObject{{"fileHash", "&sid=x"}});
    const auto link = coordinator().getFileUrl(file);
    ASSERT_TRUE(link);
    EXPECT_TRUE(link->contains("id=%26sid%3Dx&sid="));
    const QUrlQuery query(QUrl(*link).query());
    EXPECT_EQ(query.allQueryItemValues("sid").size(), 1);
    EXPECT_EQ(query.queryItemValue("id", QUrl::FullyDecoded), "&sid=x");
}

TEST_F(EntityManagerTest, LinksOpenThroughTheSafeOpener) {
    PlatformOverride<UrlOpener> opener(std::make_unique<RecordingUrlOpener>());
    auto &recorded = static_cast<RecordingUrlOpener &>(*opener);

    coordinator().openDetailUrl(Notification(notificationJson(401, 0, now)));
    coordinator().openFileUrl(FileAttachment(QJsonObject{{"filename", "a.pdf"}})); // no link, nothing opened
    coordinator().openExternalUrl("javascript:alert(1)");
    coordinator().openExternalUrl("www.example.org/news");

    // Four calls open two links: the file without a hash has none, and the javascript address is
    // refused. The address beginning with www gets https in front.
    ASSERT_EQ(recorded.opened.size(), 2);
    EXPECT_EQ(recorded.opened[0].path(), "/redirect");
    EXPECT_EQ(recorded.opened[1], QUrl("https://www.example.org/news"));
}
