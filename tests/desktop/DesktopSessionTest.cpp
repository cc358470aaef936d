// The main window's place on the desktop, with a real window: closing it to the tray while a panel
// shows the entry, and bringing it back for another start and for a clicked notification.
#include "DesktopSession.h"
#include "AwaitDBusCall.h"
#include "AwaitTask.h"
#include "FakeNotificationServer.h"
#include "FakeStatusNotifierWatcher.h"

#include "Platform/FreedesktopNotifications.h"
#include "Settings/SettingsManager.h"

#include <QQuickWindow>

namespace {
class DesktopSessionTest : public ::testing::Test {
protected:
    void SetUp() override { SettingsManager::defaultManager().setValue("keepRunningInTray", "1"); }

    // Shows the window and hands it to the session; the tray entry follows the first frame.
    void showAndAttach(FakeStatusNotifierWatcher &watcher,
                       FreedesktopNotifications *notifications = nullptr) {
        window.show();
        session.attach(&window, notifications);
        ASSERT_TRUE(QTest::qWaitFor([&] { return watcher.registeredItems().size() == 1; }));
    }

    QQuickWindow window;
    DesktopSession session;
};

struct CloseCase {
    const char *name;
    bool panel;
    const char *keepRunning;
    bool closes;
};

void PrintTo(const CloseCase &value, std::ostream *out) {
    *out << value.name;
}

class ClosingTheWindow : public DesktopSessionTest, public ::testing::WithParamInterface<CloseCase> {};
} // namespace

TEST_P(ClosingTheWindow, KeepsTheClientInTheTrayOnlyWhereAPanelShowsItAndTheUserWantsIt) {
    FakeStatusNotifierWatcher watcher(GetParam().panel);
    SettingsManager::defaultManager().setValue("keepRunningInTray", GetParam().keepRunning);
    showAndAttach(watcher);
    // Whether a panel shows the entry is asked after the announcement.
    ASSERT_TRUE(QTest::qWaitFor([&] { return session.closingKeepsRunning() == !GetParam().closes; }));

    window.close();
    EXPECT_FALSE(window.isVisible());
    // A closed window gives up its platform window; a hidden one keeps it for showing again.
    EXPECT_EQ(window.handle() == nullptr, GetParam().closes);
}

INSTANTIATE_TEST_SUITE_P(Cases, ClosingTheWindow,
                         ::testing::Values(CloseCase{"panel, kept running", true, "1", false},
                                           CloseCase{"panel, setting off", true, "0", true},
                                           CloseCase{"no panel", false, "1", true}));

TEST_F(DesktopSessionTest, AHiddenWindowComesBackWhenThePanelGoesAway) {
    FakeStatusNotifierWatcher watcher(true);
    showAndAttach(watcher);
    ASSERT_TRUE(QTest::qWaitFor([&] { return session.closingKeepsRunning(); }));
    window.close();
    ASSERT_FALSE(window.isVisible());
    watcher.setHostRegistered(false);
    EXPECT_TRUE(QTest::qWaitFor([&] { return window.isVisible(); }));
}

TEST_F(DesktopSessionTest, AnotherStartBringsTheWindowBackOverTheApplicationInterface) {
    ASSERT_EQ(session.handOverToRunningWindow(), std::nullopt); // the first start owns the name
    FakeStatusNotifierWatcher panel(true);
    showAndAttach(panel);
    window.hide();

    QDBusMessage activate = QDBusMessage::createMethodCall("app.tavuna.desktop", "/app/tavuna/desktop",
                                                           "org.freedesktop.Application", "Activate");
    activate << QVariantMap{{"activation-token", "token-of-the-launcher"}};
    const QDBusMessage reply = awaitDBusCall(panel.connection(), activate);
    EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
    EXPECT_TRUE(QTest::qWaitFor([&] { return window.isVisible(); }));

    // No actions are offered; asking for one is an error, not a crash.
    QDBusMessage action = QDBusMessage::createMethodCall("app.tavuna.desktop", "/app/tavuna/desktop",
                                                         "org.freedesktop.Application", "ActivateAction");
    action << QStringLiteral("quit") << QVariantList() << QVariantMap();
    EXPECT_EQ(awaitDBusCall(panel.connection(), action).type(), QDBusMessage::ErrorMessage);
}

TEST_F(DesktopSessionTest, AClickedNotificationBringsTheWindowBack) {
    FakeNotificationServer server;
    const auto notifications = FreedesktopNotifications::create();
    QStringList activations;
    ASSERT_TRUE(
        awaitTask(notifications->initialize([&](const QString &payload) { activations << payload; })));
    FakeStatusNotifierWatcher panel(true);
    showAndAttach(panel, notifications.get());
    window.hide();

    notifications->show(Toast{"7", "Anna Berg", "hello", std::nullopt, QJsonObject{{"type", "c"}, {"id", 7}},
                              "notificationChannel"});
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.notifyCalls().size() == 1; }));
    syncWithNotificationServer();
    server.invokeAction(server.notifyCalls().first().returnedId, "default");
    EXPECT_TRUE(QTest::qWaitFor([&] { return window.isVisible(); }));
    EXPECT_EQ(activations.size(), 1);
}
