/*
 * Operates rows of the settings model by their keys and checks what they set off: requests to a
 * test service, stored settings and published events. Each test switches, selects, slides or
 * activates a row and then mostly waits, because many effects come only after the call has
 * returned. Where something must not happen, the test pauses briefly and then checks that it did
 * not. Published events gather in a list that is shared within a test, so one that repeats its
 * steps has to clear the list in between.
 */
#include "SettingsFixture.h"
#include "SettingsRowsModel.h"

#include "Entities/Event.h"
#include "EntityManagers/EventManager.h"
#include "EntityManagers/NotificationManager.h"
#include "Notifications/PlatformNotificationManager.h"
#include "Session/LoginManager.h"

#include <QJsonArray>
#include <QSignalSpy>

namespace {
const std::string feedPath = "/v3/users/1/notifications";

class SettingsActionsTest : public SettingsFixture {
protected:
    void SetUp() override {
        SettingsFixture::SetUp();
        recordEvents({NotifierEvent::themeChanged, NotifierEvent::notificationsCleared,
                      NotifierEvent::notificationsUpdated, NotifierEvent::loginUpdated,
                      NotifierEvent::newAppVersionAvailable});
    }

    int row(const char *key) const { return model.rowOf(QString::fromLatin1(key)); }

    // The ids run from 1 and those of feedAnswer() from 100, so what was stored before a switch
    // and what the service sends afterwards never share an id.
    static void storeNotifications(int count) {
        for (int id = 1; id <= count; ++id) {
            const QJsonObject json{{"id", id},
                                   {"status", 0},
                                   {"creationTimestamp", 1765790000 + id},
                                   {"creator", QJsonObject{{"id", 2}, {"displayName", "Bruno Berg"}}},
                                   {"type", 7},
                                   {"message", QJsonObject{{"id", 7000 + id}, {"text", "Budget"}}}};
            ASSERT_TRUE(NotificationManager::defaultManager().parseNotification(json, nullptr));
        }
    }
    // For a count of 4 this gives the ids 100 to 103 with the message ids 8100 to 8103. A count of
    // 0 gives a valid answer with an empty list.
    static std::string feedAnswer(int count) {
        QJsonArray notifications;
        for (int id = 100; id < 100 + count; ++id) {
            notifications.append(
                QJsonObject{{"id", id},
                            {"status", 0},
                            {"creationTimestamp", 1765795000 + id},
                            {"creator", QJsonObject{{"id", 2}, {"displayName", "Bruno Berg"}}},
                            {"type", 7},
                            {"message", QJsonObject{{"id", 8000 + id}, {"text", "Plan"}}}});
        }
        const QJsonObject answer{{"status", QJsonObject{{"code", 0}}},
                                 {"requestTimestamp", 1765800400},
                                 {"notifications", notifications}};
        return QJsonDocument(answer).toJson(QJsonDocument::Compact).toStdString();
    }
    // Looks at everything recorded since the list was last cleared, not only at the latest event.
    bool wasPublished(NotifierEvent event) const {
        return std::find(published.begin(), published.end(), event) != published.end();
    }

    SettingsRowsModel model;
};
} // namespace

// Both switches change the order or grouping of the list, so it is emptied and refilled with one
// larger page, and grouping also changes what counts as unread.
TEST_F(SettingsActionsTest, NotificationOrderSwitchesEmptyAndRefillTheList) {
    struct Case {
        const char *key;
        std::vector<std::string> expectedPaths;
    };
    // Both switches fetch the list again; only grouping also asks for a new unread count.
    const std::vector<Case> cases{
        {"unreadNotificationsFirst", {feedPath}},
        {"groupNotifications", {feedPath + "/count", feedPath}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.key);
        auto &store = NotificationManager::defaultManager();
        storeNotifications(3);
        // A new server for each case, so that received() holds the requests of this case alone.
        // The client has to be connected again, as the address belongs to the new server.
        server =
            std::make_unique<TestHttpsServer>(certificates.serverCertFile(), certificates.serverKeyFile());
        connectClientTo(server->address(), testApiKey, certificates.caFile());
        // This answer is tied to the count path, while the one set below serves the list. The
        // first case leaves it unused, since no count is requested there.
        server->queueAnswer(feedPath + "/count", R"({"status":{"code":0},"count":4})");
        server->setAnswer(feedAnswer(4));
        // Drops events from storing the three notifications or from the previous case, which could
        // otherwise satisfy the check below.
        published.clear();

        model.toggle(row(c.key));

        // Emptied at once, before the service answers.
        EXPECT_EQ(store.getItemCount(), 0);
        EXPECT_TRUE(wasPublished(NotifierEvent::notificationsCleared));

        // The store goes from 3 to 0 to 4. The differing numbers show that the list was really
        // refilled and did not just keep its old entries.
        ASSERT_TRUE(QTest::qWaitFor([&] { return store.getItemCount() == 4; }));
        // The count and the page are asked for together; either may arrive last.
        ASSERT_TRUE(QTest::qWaitFor([&] { return server->received().size() >= c.expectedPaths.size(); }));
        const auto received = server->received();
        std::vector<std::string> paths;
        for (const auto &request : received) {
            paths.push_back(request.path);
            if (request.path == feedPath) {
                const Sent sent = sentOf(request);
                EXPECT_NE(std::find(sent.query.begin(), sent.query.end(),
                                    std::pair<QString, QString>{"limit", "60"}),
                          sent.query.end());
            }
        }
        // Both lists are sorted, so the comparison covers which requests were made and how many,
        // not their order.
        std::sort(paths.begin(), paths.end());
        auto expected = c.expectedPaths;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(paths, expected);
        // Leaves the store empty, so the second case also starts with exactly its own three
        // notifications.
        store.clearAll();
    }
}

TEST_F(SettingsActionsTest, GroupingRecountsTheUnreadNotifications) {
    // The list in the other answer is empty, so an unread count of 9 can only come from this one.
    server->queueAnswer(feedPath + "/count", R"({"status":{"code":0},"count":9})");
    server->setAnswer(feedAnswer(0));
    model.toggle(row("groupNotifications"));
    EXPECT_TRUE(QTest::qWaitFor(
        [] { return NotificationManager::defaultManager().unreadNotificationsCount() == 9; }));
}

TEST_F(SettingsActionsTest, EventNotificationsSwitchRemovesAllDesktopNotificationsAndRequeues) {
    auto &reminders = PlatformNotificationManager::defaultManager();
    const QJsonObject event{{"id", 55},
                            {"title", "Review"},
                            {"startTimestamp", 1765800000},
                            {"endTimestamp", 1765803600},
                            {"creationTimestamp", 1765700000}};
    ASSERT_TRUE(EventManager::defaultManager().parseEvent(event, nullptr));
    EventManager::defaultManager().enqueueAllNotifications();
    // Makes sure that a reminder is waiting, as the check for an empty queue below would otherwise
    // prove nothing.
    ASSERT_TRUE(reminders.pendingReminders().contains(55));

    model.toggle(row("pnEvents")); // off
    ASSERT_TRUE(QTest::qWaitFor([&] { return notificationService().cancelledAll == 1; }));
    EXPECT_TRUE(reminders.pendingReminders().isEmpty());

    model.toggle(row("pnEvents")); // on again: the known events wait for their reminders again
    // The counter reaches 2 because switching on also removes all desktop notifications before the
    // events are queued again.
    ASSERT_TRUE(QTest::qWaitFor([&] { return notificationService().cancelledAll == 2; }));
    EXPECT_TRUE(QTest::qWaitFor([&] { return reminders.pendingReminders().contains(55); }));
}

TEST_F(SettingsActionsTest, ChoosingTheDarkThemeSwitchesTheThemeAndPublishesThemeChangedAfterwards) {
    // The test is only meaningful if it starts from a light theme.
    ASSERT_FALSE(SettingsManager::theme()->isDark());

    model.select(row("theme"), "tavunaDark");

    EXPECT_EQ(settings().getValue("theme"), "tavunaDark");
    EXPECT_TRUE(SettingsManager::theme()->isDark());
    // The rebuild replaces the caller, so it waits until the call has returned.
    EXPECT_FALSE(wasPublished(NotifierEvent::themeChanged));
    EXPECT_TRUE(QTest::qWaitFor([&] { return wasPublished(NotifierEvent::themeChanged); }));
    // The setting itself changes at once, but its stored copy follows later and is therefore
    // awaited.
    EXPECT_EQ(waitForStored("theme", "tavunaDark"), "tavunaDark");
}

TEST_F(SettingsActionsTest, LettingGoOfTheScalingSliderAppliesTheFactorAndPublishesThemeChanged) {
    const int scaling = row("uiScaling");
    // A position between two steps, as a drag produces it. After the release it counts as 110
    // percent, a factor of 1.1.
    model.sliderMoved(scaling, 3.2);
    // Leaves time for an event that the drag might have queued; without the pause the check below
    // could pass too early.
    QTest::qWait(20);
    // Only the subtitle follows the drag; the application is rebuilt once, when the slider is let go.
    EXPECT_EQ(settings().uiScalingFactor(), 1.0);
    EXPECT_FALSE(wasPublished(NotifierEvent::themeChanged));

    model.sliderReleased(scaling);

    EXPECT_DOUBLE_EQ(settings().uiScalingFactor(), 1.1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return wasPublished(NotifierEvent::themeChanged); }));
    // Exactly one event for the whole gesture: the drag adds none and the release publishes once.
    EXPECT_EQ(std::count(published.begin(), published.end(), NotifierEvent::themeChanged), 1);
    // The row height is read from the current theme and shows that the new factor has reached its
    // sizes.
    EXPECT_EQ(SettingsManager::theme()->getElementSize(ATheme::Elements::listItemRow), 76);
    EXPECT_EQ(waitForStored("uiScaling", "110"), "110");
}

TEST_F(SettingsActionsTest, LogoutAsksFirstAndTheConfirmationEndsTheSessionOnTheService) {
    // With a stored password there are credentials to lose, so their removal at the end can be
    // observed.
    settings().setValue(SettingsManager::passwordKey, QStringLiteral("secret"));
    QSignalSpy asked(&model, &SettingsRowsModel::logoutConfirmationRequested);
    model.activate(row("logout"));
    EXPECT_EQ(asked.size(), 1);
    // Gives a request sent too early time to arrive. Until the confirmation, neither the service
    // nor the stored credentials may be touched.
    QTest::qWait(200);
    EXPECT_TRUE(server->received().empty());
    EXPECT_TRUE(settings().hasLoginCredentials());

    // Stands for the user's yes in the dialog; activating the row only emitted the signal that
    // asks for it.
    model.logOut();
    const auto received = waitForRequestTo("/v3/logout");
    ASSERT_FALSE(received.empty());
    EXPECT_EQ(received.front().path, "/v3/logout");
    // The credentials go some time after the request has been received, so they are polled for.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !settings().hasLoginCredentials(); }));
}

TEST_F(SettingsActionsTest, CheckForUpdatesAsksTheServiceAndAnnouncesTheAnswer) {
    server->setAnswer(R"({"status":{"code":0},"version":"0.9.7"})");
    model.activate(row("checkForUpdates"));
    // The event follows the service's answer, so by then the request has been recorded and can be
    // read without another wait.
    EXPECT_TRUE(QTest::qWaitFor([&] { return wasPublished(NotifierEvent::newAppVersionAvailable); }));
    const auto received = server->received();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received.front().path, "/v3/latestVersion");
}

TEST_F(SettingsActionsTest, AboutRowAsksTheScreenForTheDialog) {
    QSignalSpy about(&model, &SettingsRowsModel::aboutDialogRequested);
    model.activate(row("showAboutDialog"));
    EXPECT_EQ(about.size(), 1);
    // A short pause, so that a request sent by mistake would be seen; the row only emits its
    // signal.
    QTest::qWait(20);
    EXPECT_TRUE(server->received().empty());
}
