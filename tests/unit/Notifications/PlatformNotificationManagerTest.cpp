/*
 * Checks what PlatformNotificationManager hands to the toast service for an entity and how it
 * keeps its set of pending reminders. Entities are built from JSON and passed to showNotification,
 * and the recorded toast is compared field by field; the names of message senders come from
 * UserManager, which the fixture fills. The reminder tests queue events and remove them again
 * through the recording service, which can be told to fail. The last test sets up a file cache in
 * a temporary folder to pin down where a toast's picture comes from.
 */
#include "PlatformNotificationFixture.h"

#include "Entities/Message.h"
#include "Entities/Notification.h"
#include "Files/FileManager.h"

#include <QFile>
#include <QTemporaryDir>

namespace {
// Gives an event that can be queued: enqueueEventNotification leaves out an event without a start.
// The start is 2025-12-16 08:00 UTC; its distance from now doesn't matter, as no test here runs
// the reminder check.
std::shared_ptr<Event> upcomingEvent(qint64 id) {
    auto event = std::make_shared<Event>();
    event->initWithJSONData(
        QJsonObject{{"id", id}, {"title", "Sprint review"}, {"startTimestamp", 1765872000}});
    return event;
}
} // namespace

TEST_F(PlatformNotificationManagerTest, EachKindGivesItsToast) {
    struct Case {
        const char *name;
        std::shared_ptr<IListEntity> entity;
        std::optional<qint64> referenceId;
        QString tag;
        QString title;
        QString body;
        QJsonObject payload;
        QString channel;
    };
    // Tag and payload id follow the reference id where there is one: message 900 in chat 11 gets
    // the tag 11, while message 902 without a chat falls back to its own id and an empty payload.
    // The unknown sender 77 leaves the title empty but doesn't suppress the toast. The service
    // notification shows its subject without the outer blanks, not its text. Events go to a
    // channel of their own.
    const std::vector<Case> cases{
        {"message in a chat",
         std::make_shared<Message>(json(R"({"id": 900, "text": "See you at 5", "senderID": 2})")), 11, "11",
         "Bruno Berg", "See you at 5", QJsonObject{{"type", "c"}, {"id", 11}}, "notificationChannel"},
        {"message from a sender nobody knows",
         std::make_shared<Message>(json(R"({"id": 901, "text": "Hi", "senderID": 77})")), 12, "12", "", "Hi",
         QJsonObject{{"type", "c"}, {"id", 12}}, "notificationChannel"},
        {"message without a chat",
         std::make_shared<Message>(json(R"({"id": 902, "text": "Hi", "senderID": 2})")),
         {},
         "902",
         "Bruno Berg",
         "Hi",
         QJsonObject{},
         "notificationChannel"},
        {"service notification",
         std::make_shared<Notification>(json(
             R"({"id": 402, "status": 0, "creationTimestamp": 1765798000,
                 "creator": {"id": 3, "displayName": "Clara Christ"},
                 "type": 7, "message": {"id": 7002, "subject": " Quarterly report ", "text": "Please read"}})")),
         {},
         "402",
         "Clara Christ",
         "Quarterly report",
         QJsonObject{{"type", "n"}},
         "notificationChannel"},
        {"event",
         std::make_shared<Event>(json(
             R"({"id": 301, "title": "Sprint review", "startTimestamp": 1765872000,
                 "creator": {"id": 3, "displayName": "Clara Christ"}})")),
         {},
         "301",
         "Clara Christ",
         "Sprint review",
         QJsonObject{{"type", "e"}},
         "notificationChannelEvents"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The recorder collects toasts over all cases, so it is emptied to let a size of 1 speak
        // for this case alone.
        shown().clear();
        manager().showNotification(c.entity, c.referenceId);
        ASSERT_EQ(shown().size(), 1u);
        const Toast &toast = shown().front();
        EXPECT_EQ(toast.tag, c.tag);
        EXPECT_EQ(toast.title, c.title);
        EXPECT_EQ(toast.body, c.body);
        EXPECT_EQ(toast.payload, c.payload);
        EXPECT_EQ(toast.channel, c.channel);
        // The users and creators in this JSON name no imageURL, so there is no picture to look
        // for.
        EXPECT_EQ(toast.imagePath, std::nullopt);
    }
}

TEST_F(PlatformNotificationManagerTest, NothingWithoutText) {
    // Three inputs with nothing to say: an event without a title, a user, which is a list entity
    // but no kind of notification, and a null pointer. Each has to return without a toast and
    // without an error.
    manager().showNotification(std::make_shared<Event>(json(R"({"id": 303, "startTimestamp": 1765872000})")));
    manager().showNotification(UserManager::defaultManager().getById(2));
    manager().showNotification(nullptr);
    EXPECT_TRUE(shown().empty());
}

TEST_F(PlatformNotificationManagerTest, MessagesOfOneChatShareTheTag) {
    // Message ids and senders differ between the two calls, so only the chat id 11 can make the
    // tags equal.
    manager().showNotification(std::make_shared<Message>(json(R"({"id": 1, "text": "a", "senderID": 2})")),
                               11);
    manager().showNotification(std::make_shared<Message>(json(R"({"id": 2, "text": "b", "senderID": 3})")),
                               11);
    ASSERT_EQ(shown().size(), 2u);
    EXPECT_EQ(shown()[0].tag, shown()[1].tag);
}

TEST_F(PlatformNotificationManagerTest, RemovingCancelsAndForgetsThePendingReminder) {
    manager().enqueueEventNotification(*upcomingEvent(31));
    // The second event shows that removing 31 leaves other reminders alone.
    manager().enqueueEventNotification(*upcomingEvent(32));

    finish(manager().removeNotification(31));
    // Removal has two effects that belong together: the service is told to cancel, and the id
    // leaves the pending set, where the next reminder check would still find it.
    EXPECT_EQ(service().cancelled, QList<qint64>{31});
    EXPECT_EQ(manager().pendingReminders(), QSet<qint64>{32});

    finish(manager().removeAllNotifications());
    EXPECT_EQ(service().cancelledAll, 1);
    EXPECT_TRUE(manager().pendingReminders().isEmpty());
}

TEST_F(PlatformNotificationManagerTest, AFailingServiceKeepsThePendingReminder) {
    manager().enqueueEventNotification(*upcomingEvent(31));
    // From here cancel and cancelAll throw, and finish passes the error on to the test. Id 31 must
    // survive both calls, so the manager may forget an id only after the service has succeeded;
    // otherwise a failed removal would lose the reminder.
    service().failing = true;
    EXPECT_THROW(finish(manager().removeNotification(31)), std::runtime_error);
    EXPECT_THROW(finish(manager().removeAllNotifications()), std::runtime_error);
    EXPECT_EQ(manager().pendingReminders(), QSet<qint64>{31});
}

TEST_F(PlatformNotificationManagerTest, OnlyEventsWithAStartAreQueuedAndOnlyWhenEventNotificationsAreOn) {
    // Each reason to skip is tested by itself: event 33 has no start while the setting is on, and
    // event 34 has a start but comes after the setting is turned off.
    manager().enqueueEventNotification(Event(json(R"({"id": 33})")));
    SettingsManager::defaultManager().setValue("pnEvents", "0");
    manager().enqueueEventNotification(*upcomingEvent(34));
    EXPECT_TRUE(manager().pendingReminders().isEmpty());
}

TEST_F(PlatformNotificationManagerTest, TheDefaultServicesLogNoText) {
    QStringList lines;
    {
        CapturedLog log;
        // Overriding with nullptr puts the default services in place of the fixture's recorders
        // for this block. The lines are copied out before it ends, because the log capture lives
        // only inside it.
        PlatformOverride<ToastService> defaultToasts(nullptr);
        PlatformOverride<NotificationService> defaultService(nullptr);
        manager().showNotification(
            std::make_shared<Message>(json(R"({"id": 900, "text": "my secret plan", "senderID": 2})")), 11);
        finish(manager().removeNotification(11));
        lines = log.lines();
    }
    // Without this check an empty log would pass the loop below with nothing tested.
    EXPECT_FALSE(lines.isEmpty());
    for (const QString &line : lines) {
        EXPECT_FALSE(line.contains("secret")) << line.toStdString();
        EXPECT_FALSE(line.contains("Bruno")) << line.toStdString();
    }
}

TEST_F(PlatformNotificationManagerTest, ThePictureComesFromTheDownloadCacheOnly) {
    const QString cachedUrl = "https://pictures.example.org/users/2.png";
    const QString missingUrl = "https://pictures.example.org/users/3.png";
    // Both users are parsed again under their known ids, now with an imageURL, so the manager has
    // a picture address for each sender.
    UserManager::defaultManager().parseUser(
        QJsonObject{{"id", 2}, {"displayName", "Bruno Berg"}, {"imageURL", cachedUrl}});
    UserManager::defaultManager().parseUser(
        QJsonObject{{"id", 3}, {"displayName", "Clara Christ"}, {"imageURL", missingUrl}});

    QTemporaryDir root;
    FileManager &files = FileManager::defaultManager();
    files.setCacheRoot(root.path());
    ASSERT_TRUE(awaitTask(files.init()));
    // QFile::open creates a file but no folders, so the cache directory has to exist first.
    ASSERT_TRUE(QDir().mkpath(files.cacheDirectory()));
    // The name must be the one the cache derives from the URL; under any other name it would not
    // find the file.
    const QString cachedPath = files.cacheDirectory() + "/" + FileManager::_getLocalFilename(cachedUrl);
    QFile picture(cachedPath);
    ASSERT_TRUE(picture.open(QIODevice::WriteOnly));
    picture.write("png");
    picture.close();
    // The cache learns of a file on disk when it is asked for it.
    ASSERT_TRUE(awaitTask(files.downloadFile(cachedUrl, [](std::optional<QString>) {})));

    manager().showNotification(std::make_shared<Message>(json(R"({"id": 1, "text": "a", "senderID": 2})")),
                               11);
    manager().showNotification(std::make_shared<Message>(json(R"({"id": 2, "text": "b", "senderID": 3})")),
                               12);
    // Gives work queued on the event loop a turn, so that a late toast or a new file in the cache
    // would show in the checks below.
    QCoreApplication::processEvents();

    ASSERT_EQ(shown().size(), 2u);
    EXPECT_EQ(shown()[0].imagePath, cachedPath);
    EXPECT_EQ(shown()[1].imagePath, std::nullopt);
    // Nothing was fetched for the toast without a picture.
    EXPECT_EQ(QDir(files.cacheDirectory()).entryList(QDir::Files),
              QStringList{FileManager::_getLocalFilename(cachedUrl)});
}
