/*
 * Tests the reminder check of PlatformNotificationManager against a clock that the test sets by
 * hand. addEvent stores an event, which queues its id as pending; checkReminders then shows a
 * toast for each pending event that starts before the clock's time plus the lead, and moves its id
 * from the pending to the reminded set. An event once shown isn't shown again, even when it is
 * queued anew. The last two tests go through init, which starts the periodic check and passes the
 * action label to the toast service.
 */
#include "PlatformNotificationFixture.h"

#include "EntityManagers/EventManager.h"
#include "Localization/DefaultLocale.h"

#include <QTest>

namespace {
// The check runs at 10:00 local time; the reminder lead is 15 minutes.
class RemindersTest : public PlatformNotificationManagerTest {
protected:
    void SetUp() override {
        PlatformNotificationManagerTest::SetUp();
        SettingsManager::defaultManager().setValue("eventReminder", "15");
    }

    // An event the store knows, starting this many minutes after the clock's time; the store
    // queues its reminder as it parses it.
    void addEvent(qint64 id, int minutesFromNow, QJsonValue location = QJsonValue::Undefined) {
        // The start is counted from the test clock and not from the real time: 14 minutes after
        // 10:00 gives 10:14, on whatever day the test runs.
        QJsonObject event{{"id", id},
                          {"title", QString("Event %1").arg(id)},
                          {"startTimestamp", clock().time.addSecs(minutesFromNow * 60).toSecsSinceEpoch()}};
        // Undefined leaves the key out altogether, which is a different input from an empty
        // location text.
        if (!location.isUndefined()) {
            event.insert("location", location);
        }
        ASSERT_TRUE(EventManager::defaultManager().parseEvent(event, nullptr));
    }

    QStringList shownTags() {
        QStringList tags;
        for (const Toast &toast : shown()) {
            tags.append(toast.tag);
        }
        // The pending ids are in a QSet, which has no fixed order, so the tags are sorted before
        // they are compared. The order is that of text: "10" would come before "2".
        tags.sort();
        return tags;
    }

    FixedClock &clock() { return static_cast<FixedClock &>(*clockOverride); }
    // As a member the clock is in place before SetUp runs, and it moves only when a test changes
    // its time.
    PlatformOverride<Clock> clockOverride{std::make_unique<FixedClock>()};
};
} // namespace

TEST_F(RemindersTest, EventsStartingWithinTheLeadTimeAreRemindedTogether) {
    // At 10:00 with a lead of 15 minutes the limit is 10:15. Starts at 10:14 and 9:30 lie before
    // it and are due; 10:15 itself and 10:16 are not.
    addEvent(1, 14);
    addEvent(2, 16);
    addEvent(3, 15); // starts exactly at the end of the lead time: not yet
    addEvent(4, 14);
    addEvent(5, -30); // already running

    manager().checkReminders();
    EXPECT_EQ(shownTags(), (QStringList{"1", "4", "5"}));
    EXPECT_EQ(manager().pendingReminders(), (QSet<qint64>{2, 3}));
    EXPECT_EQ(manager().remindedEvents(), (QSet<qint64>{1, 4, 5}));

    shown().clear();
    // At 10:02 the limit is 10:17, so the starts at 10:15 and 10:16 are now due, while the three
    // events already reminded must stay quiet.
    clock().time = clock().time.addSecs(2 * 60);
    manager().checkReminders();
    EXPECT_EQ(shownTags(), (QStringList{"2", "3"}));
    EXPECT_TRUE(manager().pendingReminders().isEmpty());
}

TEST_F(RemindersTest, ReminderShowsTitleAndStartWithTheLocation) {
    struct Case {
        const char *name;
        QString locale;
        QJsonValue location;
        QString body;
    };
    // ICU puts a narrow no-break space before AM and PM.
    const std::vector<Case> cases{
        {"with a location", "en_US", "Room 3", QString("10:14\u202fAM | Room 3")},
        {"with an empty location", "en_US", "", QString("10:14\u202fAM")},
        {"without a location", "en_US", QJsonValue::Undefined, QString("10:14\u202fAM")},
        {"in German", "de_DE", "Raum 3", "10:14 | Raum 3"},
    };
    // Each case takes a new id, from 11 on, because an event that was reminded once would give no
    // toast in the next case.
    qint64 id = 10;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Set before the reminder is made, since the time in its body follows the locale.
        DefaultLocale::set(c.locale);
        shown().clear();
        addEvent(++id, 14, c.location);
        manager().checkReminders();
        ASSERT_EQ(shown().size(), 1u);
        const Toast &toast = shown().front();
        EXPECT_EQ(toast.tag, QString::number(id));
        EXPECT_EQ(toast.title, QString("Event %1").arg(id));
        EXPECT_EQ(toast.body, c.body);
        EXPECT_EQ(toast.imagePath, std::nullopt);
        EXPECT_EQ(toast.channel, PlatformNotificationManager::eventsChannel);
        EXPECT_EQ(toast.payload, (QJsonObject{{"type", "e"}}));
    }
}

TEST_F(RemindersTest, AnEventIsRemindedOnlyOnce) {
    addEvent(1, 5);
    manager().checkReminders();
    manager().checkReminders();
    // Switching event notifications off and on queues every known event again.
    finish(manager().removeAllNotifications());
    // Event 1 is queued again and its start at 10:05 is still within the lead, so only the memory
    // of the first reminder can hold back a second toast.
    EventManager::defaultManager().enqueueAllNotifications();
    manager().checkReminders();
    EXPECT_EQ(shown().size(), 1u);
}

TEST_F(RemindersTest, ANewEventIsNotQueuedWhileEventNotificationsAreOff) {
    SettingsManager::defaultManager().setValue("pnEvents", "0");
    // Five minutes ahead is well within the lead, so the missing toast is due to the setting and
    // not to the start time.
    addEvent(1, 5);
    manager().checkReminders();
    EXPECT_TRUE(shown().empty());
}

TEST_F(RemindersTest, AnIdWithoutAKnownEventWaits) {
    const Event notYetStored(QJsonObject{{"id", 7}, {"title", "Later"}, {"startTimestamp", 1}});
    // The event goes to the manager but not to EventManager, so the check meets an id it can't
    // look up. The id has to stay pending, although its start, one second after the epoch, is long
    // past.
    manager().enqueueEventNotification(notYetStored);
    manager().checkReminders();
    EXPECT_TRUE(shown().empty());
    EXPECT_EQ(manager().pendingReminders(), QSet<qint64>{7});

    // Storing the event queues id 7 a second time, but a set holds it once, so a single toast
    // follows.
    addEvent(7, 1);
    manager().checkReminders();
    EXPECT_EQ(shownTags(), QStringList{"7"});
}

TEST_F(RemindersTest, InitStartsThePeriodicCheck) {
    // Set before init starts the check. With a round every 20 ms, the waits of up to 2 seconds
    // leave ample room; qWaitFor keeps the event loop running meanwhile, which timers need.
    manager().setReminderCheckInterval(std::chrono::milliseconds(20));
    ASSERT_TRUE(awaitTask(manager().init()));
    addEvent(1, 5);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !shown().empty(); }, 2000));

    // It keeps checking: an event comes within the lead time as the clock moves on.
    addEvent(2, 16);
    // Event 2 was 16 minutes away, one beyond the lead; at 10:02 it is 14 minutes away and a later
    // round shows it.
    clock().time = clock().time.addSecs(2 * 60);
    EXPECT_TRUE(QTest::qWaitFor([&] { return shown().size() == 2; }, 2000));
    EXPECT_EQ(shownTags(), (QStringList{"1", "2"}));
}

TEST_F(RemindersTest, InitHandsTheLocalizedActionLabelToTheToastService) {
    struct Case {
        QString locale;
        std::optional<QString> label;
    };
    const std::vector<Case> cases{
        {"en_US", "open tavuna"},
        {"de_AT", QString("tavuna öffnen")},
        {"fr_FR", std::nullopt}, // no text set: the service keeps its own label
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.locale.toStdString());
        DefaultLocale::set(c.locale);
        // Cleared first, or the label of the case before could pass for one set by this init.
        toasts().actionLabel.reset();
        CapturedLog log;
        EXPECT_TRUE(awaitTask(manager().init()));
        EXPECT_EQ(toasts().actionLabel, c.label);
        // The warning and the label exclude each other: it is expected for fr_FR alone, while
        // de_AT is served with the German text.
        EXPECT_EQ(log.contains("unsupported locale"), !c.label);
        EXPECT_TRUE(service().onActivation);
    }
}
