/*
 * Drives the process-wide notification store against a loopback server and checks both the
 * requests it sends and the state it keeps. The helpers build feed entries as JSON; these reach
 * the store through a fetch or straight through parseNotification and are read back by id, by
 * count or as the ordered list. Two settings, unread first and grouping, steer the query
 * parameters as well as the local order, so a test sets them before it calls the store. Entries of
 * some types are commands instead of items: they remove notifications or events, or tell listeners
 * that chats changed, and come back as null.
 */
#include "EntityManagers/NotificationManager.h"

#include "EntityManagers/ChatManager.h"
#include "EntityManagers/EventManager.h"
#include "Notifications/PlatformNotificationManager.h"
#include "StoreTest.h"

#include <QJsonArray>

namespace {
class NotificationManagerTest : public StoreTest {
protected:
    static NotificationManager &store() { return NotificationManager::defaultManager(); }

    // The message id is 7000 plus the notification id, so 401 carries message 7401 and two entries
    // share a message only when a test replaces it. Without a listener or ref the key is left out
    // of the JSON, not written as null.
    static QJsonObject notificationJson(qint64 id, int status, qint64 created,
                                        std::optional<qint64> listener = {}, std::optional<qint64> ref = {}) {
        QJsonObject json{{"id", id},
                         {"status", status},
                         {"creationTimestamp", created},
                         {"creator", QJsonObject{{"id", 2}, {"displayName", "Bruno Berg"}}},
                         {"type", 7},
                         {"message", QJsonObject{{"id", 7000 + id}, {"text", "Budget"}}}};
        if (listener) {
            json.insert("listenerMessageID", *listener);
        }
        if (ref) {
            json.insert("refObjectID", *ref);
        }
        return json;
    }
    // Takes extra by value and completes it, so a test passes just the fields that its type needs.
    // There is no message, and id, type and creationTimestamp replace fields of the same name in
    // extra.
    static QJsonObject hiddenJson(qint64 id, qint64 type, QJsonObject extra) {
        extra.insert("id", id);
        extra.insert("type", type);
        extra.insert("creationTimestamp", 1765790000);
        return extra;
    }
    // Code 0 marks success. The requestTimestamp is the value that a fetch keeps as lastFetched,
    // here 1765800400.
    static std::string feedAnswer(const QJsonArray &notifications) {
        const QJsonObject answer{{"status", QJsonObject{{"code", 0}}},
                                 {"requestTimestamp", 1765800400},
                                 {"notifications", notifications}};
        return QJsonDocument(answer).toJson(QJsonDocument::Compact).toStdString();
    }
    static QList<qint64> ids(const QList<NotificationPtr> &list) {
        QList<qint64> result;
        for (const auto &notification : list) {
            result.append(notification->id());
        }
        return result;
    }
    // Shares its name with the accessor above; the argument selects this overload. ASSERT_TRUE
    // leaves only this helper when it fails, so the failure is recorded but the calling test runs
    // on.
    void store(const QJsonObject &json) { ASSERT_TRUE(this->store().parseNotification(json, nullptr)); }
    // Writes both flags each time, so a case in a table cannot inherit one from the case before
    // it.
    void setOrdering(bool unreadFirst, bool grouped) {
        settings().setValue("unreadNotificationsFirst", unreadFirst ? "1" : "0");
        settings().setValue("groupNotifications", grouped ? "1" : "0");
    }
};

// The 1 is the id of the user whom the base fixture signs in.
const QString feedPath = QStringLiteral("/v3/users/1/notifications");
} // namespace

// All cases run on the same store and server. The whole query is compared as ordered pairs, so a
// missing, additional or moved parameter fails the case.
TEST_F(NotificationManagerTest, FetchSendsThePageOrTheIncrementalParameters) {
    struct Case {
        const char *name;
        bool unreadFirst;
        bool updatesOnly;
        std::optional<QString> lastFetched;
        std::optional<qint64> olderThanId;
        std::optional<QString> olderThanTimestamp;
        std::optional<QString> statusForOrder;
        QString limit;
        Query expected;
    };
    // A page sends a limit and, with unread first, orderByStatus. The incremental form sends
    // changedLaterThanTimestamp and includeHidden in place of the limit. In the last case
    // updatesOnly is true but no earlier fetch time is known, so a plain page goes out.
    const std::vector<Case> cases{
        {"first page, plain order",
         false,
         false,
         {},
         {},
         {},
         {},
         "20",
         {{"projectRelated", "1"}, {"includeTasks", "1"}, {"limit", "20"}, {"markupMode", "none"}}},
        {"first page, unread first",
         true,
         false,
         {},
         {},
         {},
         {},
         "20",
         {{"projectRelated", "1"},
          {"includeTasks", "1"},
          {"limit", "20"},
          {"orderByStatus", "1"},
          {"markupMode", "none"}}},
        {"next page after an unread one",
         true,
         false,
         {},
         402,
         "1765798000",
         "0",
         "40",
         {{"projectRelated", "1"},
          {"includeTasks", "1"},
          {"olderThanTimestamp", "1765798000"},
          {"olderThanID", "402"},
          {"limit", "40"},
          {"orderByStatus", "1"},
          {"statusForOrder", "0"},
          {"markupMode", "none"}}},
        {"incremental",
         false,
         true,
         "1765800400",
         {},
         {},
         {},
         "20",
         {{"projectRelated", "1"},
          {"includeTasks", "1"},
          {"changedLaterThanTimestamp", "1765800400"},
          {"includeHidden", "1"},
          {"markupMode", "none"}}},
        {"incremental without a first fetch is a page",
         false,
         true,
         {},
         {},
         {},
         {},
         "20",
         {{"projectRelated", "1"}, {"includeTasks", "1"}, {"limit", "20"}, {"markupMode", "none"}}},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case &c = cases[i];
        SCOPED_TRACE(c.name);
        settings().setValue("unreadNotificationsFirst", c.unreadFirst ? "1" : "0");
        // Set in each round, also to none: otherwise a time left by the incremental case would
        // still be there for the last case, which needs it absent.
        store().setLastFetched(c.lastFetched);

        const Response response = awaitTask(store().fetchNotifications(
            c.updatesOnly, {}, c.olderThanId, c.olderThanTimestamp, c.statusForOrder, c.limit));

        EXPECT_TRUE(response.success());
        const auto received = server->received();
        // The server keeps all requests, so round i must have seen i + 1 of them and the newest is
        // at the back. Checking the size first also guards back(), which needs a non-empty list.
        ASSERT_EQ(received.size(), i + 1);
        const Sent sent = sentOf(received.back());
        EXPECT_EQ(sent.method, "GET");
        EXPECT_EQ(sent.path, feedPath.toStdString());
        EXPECT_EQ(sent.query, c.expected);
    }
}

TEST_F(NotificationManagerTest, FetchStoresTheFeedKeepsTheTimeAndPublishes) {
    recordEvents({NotifierEvent::notificationsUpdated});
    // The entry with a text id stands between good ones, so that 403 shows that parsing goes on
    // after it.
    answer(feedAnswer({notificationJson(401, 0, 1765799000), notificationJson(402, 1, 1765798000),
                       QJsonObject{{"id", "broken"}}, notificationJson(403, 0, 1765797000)}));
    // The callback receives the last entry in feed order, which is 403 here, whether or not it is
    // new or unread.
    NotificationPtr lastOfPage;
    auto items = std::make_shared<NotificationItems>();

    const Response response = awaitTask(store().fetchNotifications(
        false, items, {}, {}, {}, "20", [&](NotificationPtr last) { lastOfPage = last; }));

    EXPECT_TRUE(response.success());
    EXPECT_EQ(store().getItemCount(), 3); // the unreadable one is skipped, the others kept
    EXPECT_EQ(store().lastFetched(), "1765800400");
    ASSERT_TRUE(lastOfPage);
    EXPECT_EQ(lastOfPage->id(), 403);
    // New and unread: 401 and 403; 402 is read.
    ASSERT_EQ(items->size(), 2);
    EXPECT_EQ(items->at(0)->id(), 401);
    EXPECT_EQ(items->at(1)->id(), 403);
    // One event for the whole page, not one for each stored entry.
    EXPECT_EQ(published, std::vector<NotifierEvent>{NotifierEvent::notificationsUpdated});
}

TEST_F(NotificationManagerTest, FailedFetchOrNoOwnUserChangesNothing) {
    // Gives the store a time before the failure, so that a change to it would show.
    store().setLastFetched(QStringLiteral("100"));
    // The answer is readable JSON with a non-zero status code; that code, not a generic one, comes
    // back as errorCode.
    answer(R"({"status":{"code":1012}})");
    EXPECT_EQ(awaitTask(store().fetchNotifications()).errorCode(), 1012);
    EXPECT_EQ(store().lastFetched(), "100");
    EXPECT_EQ(store().getItemCount(), 0);

    // The path contains the id of the own user. Without one, both calls end with the generic
    // failure before a request goes out.
    UserManager::defaultManager().clearOwnUser();
    EXPECT_EQ(awaitTask(store().fetchNotifications()).errorCode(), Response::genericFailureCode);
    EXPECT_EQ(awaitTask(store().countUnreadNotifications()).errorCode(), Response::genericFailureCode);
    EXPECT_EQ(server->received().size(), 1u); // only the first call was sent
}

TEST_F(NotificationManagerTest, OnlyNotificationsWithTimeAndMessageAreStoredButAllAreReturned) {
    // Storing and returning follow different rules. An entry enters the store only with both a
    // creation time and a message, while the return value and items get it even if one of them is
    // absent: 0 stored, 2 in items.
    QJsonObject withoutTime = notificationJson(501, 0, 1);
    withoutTime.remove("creationTimestamp");
    QJsonObject withoutMessage = notificationJson(502, 0, 1765790000);
    withoutMessage.remove("message");
    auto items = std::make_shared<NotificationItems>();

    EXPECT_TRUE(store().parseNotification(withoutTime, items));
    EXPECT_TRUE(store().parseNotification(withoutMessage, items));

    EXPECT_EQ(store().getItemCount(), 0);
    EXPECT_EQ(items->size(), 2);
}

TEST_F(NotificationManagerTest, AKnownNotificationIsNotNewAgain) {
    store(notificationJson(401, 0, 1765799000));
    auto items = std::make_shared<NotificationItems>();
    // The entry is unread both times, so the only thing that keeps it out of items is that its id
    // is already in the store.
    store().parseNotification(notificationJson(401, 0, 1765799000), items);
    EXPECT_TRUE(items->isEmpty());
}

TEST_F(NotificationManagerTest, ANotificationReadElsewhereLosesItsDesktopNotification) {
    store(notificationJson(401, 0, 1765799000));
    store(notificationJson(402, 1, 1765798000));

    // Only the step from unread to read cancels a desktop notification. 401 goes from status 0 to
    // 1 and is cancelled; 402 has status 1 both times and causes nothing.
    store().parseNotification(notificationJson(401, 1, 1765799000), nullptr);
    store().parseNotification(notificationJson(402, 1, 1765798000), nullptr); // was read already

    EXPECT_EQ(notificationService().cancelled, QList<qint64>{401});
    EXPECT_FALSE(store().getById(401)->isUnread());
}

TEST_F(NotificationManagerTest, HiddenMessageRemovalDropsEveryNotificationOfThatMessage) {
    // 401 gets message 7401 from the helper, and 402 has its own 7402 replaced by it. 403 keeps
    // message 7403 and must survive the removal.
    QJsonObject first = notificationJson(401, 0, 1765799000);
    QJsonObject second = notificationJson(402, 1, 1765798000);
    second.insert("message", QJsonObject{{"id", 7401}, {"text", "Budget"}}); // same message as 401
    store(first);
    store(second);
    store(notificationJson(403, 0, 1765797000));

    // The command names the message as the text "7401" while the stored messages have the number
    // 7401, so the match must work across both forms.
    const auto hidden =
        store().parseNotification(hiddenJson(900, 1002, {{"notificationMessageID", "7401"}}), nullptr);

    // Null is the normal result for a command that was carried out, so callers cannot take it as a
    // sign of a parse error.
    EXPECT_EQ(hidden, nullptr);
    EXPECT_EQ(ids(store().updateOrderedEntities()), QList<qint64>{403});
    EXPECT_FALSE(store().getById(900));
}

TEST_F(NotificationManagerTest, HiddenEventRemovalRecountsAndPublishes) {
    EventManager &events = EventManager::defaultManager();
    // The fixed clock stands before the start of the event, 1765000000 against 1766000000, so the
    // event is still to come when the unread ones are counted.
    clock().time = QDateTime::fromSecsSinceEpoch(1765000000);
    events.parseEvent(
        QJsonObject{{"id", 31}, {"title", "Review"}, {"startTimestamp", 1766000000}, {"userStatus", 1}},
        nullptr);
    events.updateUnreadEvents();
    ASSERT_EQ(events.unreadEventsCount(), 1);
    // Recording starts after the setup, so that events published while the calendar entry is
    // stored and counted do not reach the expectations.
    recordEvents({NotifierEvent::eventsUpdated});

    store().parseNotification(hiddenJson(901, 1003, {{"refObjectID", 32}}), nullptr); // unknown event
    EXPECT_TRUE(published.empty());
    // The id is text here and a number in the call before; this form finds event 31 as well. The
    // removal must also refresh the unread count, which goes from 1 to 0 without another call to
    // updateUnreadEvents.
    store().parseNotification(hiddenJson(902, 1003, {{"refObjectID", "31"}}), nullptr);

    EXPECT_FALSE(events.getById(31));
    EXPECT_EQ(events.unreadEventsCount(), 0);
    EXPECT_EQ(published, std::vector<NotifierEvent>{NotifierEvent::eventsUpdated});
}

TEST_F(NotificationManagerTest, HiddenChatRemovalAlwaysPublishesChatsUpdated) {
    recordEvents({NotifierEvent::chatsUpdated});
    // This test stores no chat 31, and the second command has no refObjectID at all, yet each of
    // the two calls publishes once. Event removal differs: it stays silent for an unknown id.
    store().parseNotification(hiddenJson(903, 1004, {{"refObjectID", 31}}), nullptr);
    store().parseNotification(hiddenJson(904, 1004, {}), nullptr);
    EXPECT_EQ(published.size(), 2u);
    EXPECT_EQ(store().getItemCount(), 0);
}

TEST_F(NotificationManagerTest, OtherHiddenTypesAreNeitherStoredNorReturned) {
    auto items = std::make_shared<NotificationItems>();
    recordEvents({NotifierEvent::chatsUpdated, NotifierEvent::eventsUpdated});
    // 1001 and 1098 are the two ends of the hidden range and 1050 lies inside it. The added 910
    // gives them the ids 1911, 1960 and 2008.
    for (qint64 type : {1001, 1050, 1098}) {
        // Status 0 would make each entry new and unread, so an empty items list shows that the
        // type alone keeps it out.
        EXPECT_EQ(store().parseNotification(hiddenJson(910 + type, type, {{"status", 0}}), items), nullptr);
    }
    EXPECT_EQ(store().getItemCount(), 0);
    EXPECT_TRUE(items->isEmpty());
    EXPECT_TRUE(published.empty());
    // The types around the hidden range are shown.
    EXPECT_TRUE(store().parseNotification(hiddenJson(920, 1000, {}), nullptr));
    EXPECT_TRUE(store().parseNotification(hiddenJson(921, 1099, {}), nullptr));
}

// The second number in the rows below is the status: 0 is unread and 1 is read. Rows 1, 2, 3 and 6
// share listener 70 and ref 11; row 4 has another listener and row 5 has neither value.
TEST_F(NotificationManagerTest, OrderingAndGroupingTable) {
    // id, unread, created, listener, ref
    store(notificationJson(1, 0, 100, 70, 11));
    store(notificationJson(2, 1, 300, 70, 11));
    store(notificationJson(3, 0, 200, 70, 11));
    store(notificationJson(4, 0, 400, 71, 11));
    store(notificationJson(5, 1, 500, {}, {}));
    store(notificationJson(6, 0, 50, 70, 11));
    // A case lists group counts just for the ids it wants checked; ids that are absent from the
    // map are not looked at.
    struct Case {
        bool unreadFirst;
        bool grouped;
        QList<qint64> expected;
        std::map<qint64, int> groupCounts;
    };
    // The plain order is newest first: the times 500, 400, 300, 200, 100, 50 give 5, 4, 2, 3, 1,
    // 6. Unread first keeps that order inside each half, so 4, 3, 1, 6 come before 5, 2. Grouping
    // leaves the newest row of a group as its head, so 1 and 6 disappear behind 3.
    const std::vector<Case> cases{
        {false, false, {5, 4, 2, 3, 1, 6}, {}},
        {true, false, {4, 3, 1, 6, 5, 2}, {}},
        // 3, 1 and 6 are the same thing, unread; 2 is the same thing but read.
        {true, true, {4, 3, 5, 2}, {{4, 1}, {3, 3}, {5, 1}, {2, 1}}},
        {false, true, {5, 4, 2, 3}, {{3, 3}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "unreadFirst " << c.unreadFirst << " grouped " << c.grouped);
        setOrdering(c.unreadFirst, c.grouped);
        const auto ordered = store().updateOrderedEntities();
        // Row 2 stays apart from 3 in both grouped cases, even where the order goes by time alone,
        // because the status is part of what makes a group.
        EXPECT_EQ(ids(ordered), c.expected);
        for (const auto &[id, count] : c.groupCounts) {
            EXPECT_EQ(store().getById(id)->groupCount(), count) << "id " << id;
        }
    }
    // Ungrouped again, no row keeps the badge count of an earlier grouping.
    setOrdering(true, false);
    store().updateOrderedEntities();
    // The grouped cases had set this count to 3; an ungrouped row counts only itself.
    EXPECT_EQ(store().getById(3)->groupCount(), 1);
    // An unread row that stands for itself has an empty badge text. That is not the same as no
    // badge, which a read row has.
    EXPECT_EQ(store().getById(3)->badgeString(), QString());
}

TEST_F(NotificationManagerTest, GroupHeadShowsTheGroupSizeAsBadge) {
    setOrdering(true, true);
    store(notificationJson(1, 0, 300, 70, 11));
    store(notificationJson(2, 0, 200, 70, 11));
    store(notificationJson(3, 0, 100, 70, 11));
    store(notificationJson(4, 1, 50, 70, 11));
    const auto ordered = store().updateOrderedEntities();
    // 1, 2 and 3 are unread and collapse into 1, the newest. 4 has the same listener and ref but
    // is read, so it heads a group of its own.
    ASSERT_EQ(ids(ordered), (QList<qint64>{1, 4}));
    EXPECT_EQ(ordered[0]->badgeString(), "3");
    EXPECT_EQ(ordered[1]->badgeString(), std::nullopt);
}

TEST_F(NotificationManagerTest, CountSendsGroupedAndStoresTheCount) {
    recordEvents({NotifierEvent::badgesShouldUpdate});
    answer(R"({"status":{"code":0},"count":7})");

    // The grouping setting is left at its loaded default here, under which the request carries
    // grouped=1. Status 0 limits the count to unread entries.
    EXPECT_TRUE(awaitTask(store().countUnreadNotifications()).success());

    EXPECT_EQ(store().unreadNotificationsCount(), 7);
    EXPECT_EQ(published, std::vector<NotifierEvent>{NotifierEvent::badgesShouldUpdate});
    const Sent sent = onlySent();
    EXPECT_EQ(sent.path, (feedPath + "/count").toStdString());
    EXPECT_EQ(sent.query, (Query{{"projectRelated", "1"},
                                 {"includeTasks", "1"},
                                 {"status", "0"},
                                 {"grouped", "1"},
                                 {"markupMode", "none"}}));
}

TEST_F(NotificationManagerTest, CountWithoutGroupingAndABadCountIsIgnored) {
    // With grouping off the parameter is left out of the query instead of being sent as 0.
    settings().setValue("groupNotifications", "0");
    // 1.5 is not a whole number. The call still reports success, but the stored count keeps its
    // earlier value, which is 0 here.
    answer(R"({"status":{"code":0},"count":1.5})");

    EXPECT_TRUE(awaitTask(store().countUnreadNotifications()).success());

    EXPECT_EQ(store().unreadNotificationsCount(), 0);
    EXPECT_EQ(
        onlySent().query,
        (Query{{"projectRelated", "1"}, {"includeTasks", "1"}, {"status", "0"}, {"markupMode", "none"}}));
}

TEST_F(NotificationManagerTest, LongPollCarriesTheLastChangeOnlyWhenWaiting) {
    answer(R"({"status":{"code":0},"lastNotificationChangeTimestamp":11})");
    const Response first = awaitTask(store().listenForNotificationUpdates());
    // The timestamp is taken over by this call, not by the request that fetched it. Without this
    // step the second request would still send 0 instead of 11.
    EXPECT_TRUE(store().handleListenerResponse(first));
    awaitTask(store().listenForNotificationUpdates());
    // With false the timestamp is left out altogether, although 11 is known by now.
    awaitTask(store().listenForNotificationUpdates(false));

    const auto received = server->received();
    ASSERT_EQ(received.size(), 3u);
    EXPECT_EQ(received[0].target, "/v3/listen/notifications?lastNotificationTimestamp=0&markupMode=none");
    EXPECT_EQ(received[1].target, "/v3/listen/notifications?lastNotificationTimestamp=11&markupMode=none");
    EXPECT_EQ(received[2].target, "/v3/listen/notifications?markupMode=none");
}

TEST_F(NotificationManagerTest, LongPollThatCannotReachTheServiceGivesAFailedResponse) {
    // Changes only the address in a copy of the current configuration, so that the rest stays as
    // the fixture set it up.
    ServiceConfiguration configuration = Request::configuration();
    configuration.serviceAddress = QStringLiteral("127.0.0.1:1"); // nothing listens there
    Request::configure(configuration);
    EXPECT_FALSE(awaitTask(store().listenForNotificationUpdates()).success());
}

TEST_F(NotificationManagerTest, ListenerResponseReportsOnlyANewerChange) {
    // Builds responses from text without the server, since the handler needs nothing but the
    // response.
    auto answerWith = [](const char *json) { return Response::fromJson(QString::fromUtf8(json)); };
    // A change counts when it is greater than the last one kept: 11 against the initial 0, then 12
    // against 11. An equal 12 and an older 5 report nothing.
    EXPECT_TRUE(store().handleListenerResponse(
        answerWith(R"({"status":{"code":0},"lastNotificationChangeTimestamp":11})")));
    EXPECT_TRUE(store().handleListenerResponse(
        answerWith(R"({"status":{"code":0},"lastNotificationChangeTimestamp":12})")));
    EXPECT_FALSE(store().handleListenerResponse(
        answerWith(R"({"status":{"code":0},"lastNotificationChangeTimestamp":12})")));
    EXPECT_FALSE(store().handleListenerResponse(
        answerWith(R"({"status":{"code":0},"lastNotificationChangeTimestamp":5})")));
    // 20 would be newer, but the error code rules it out. It must not be kept either, which is why
    // the last expectation still finds 12.
    EXPECT_FALSE(store().handleListenerResponse(
        answerWith(R"({"status":{"code":1012},"lastNotificationChangeTimestamp":20})")));
    EXPECT_FALSE(store().handleListenerResponse(answerWith(R"({"status":{"code":0}})")));
    EXPECT_FALSE(store().handleListenerResponse(Response(Response::noAnswerCode)));
    EXPECT_EQ(store().lastChangeTimestamp(), 12);
}

TEST_F(NotificationManagerTest, ClearAllKeepsTimesAndCountsAndPublishes) {
    store(notificationJson(401, 0, 1765799000));
    store().setLastFetched(QStringLiteral("1765800400"));
    recordEvents({NotifierEvent::notificationsCleared});

    store().clearAll();

    EXPECT_EQ(store().getItemCount(), 0);
    // The time outlives the entries, so a later fetch for updates still has a starting point and
    // does not turn into a page.
    EXPECT_EQ(store().lastFetched(), "1765800400");
    EXPECT_EQ(published, std::vector<NotifierEvent>{NotifierEvent::notificationsCleared});
}
