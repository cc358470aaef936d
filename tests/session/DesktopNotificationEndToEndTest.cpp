// A chat message from another user, from the service to the desktop and back: the client core
// fetches it from a running service and raises it through a notification server on the private
// session bus, and activating that notification asks the main window to open the chat.
#include "AwaitTask.h"
#include "ClientConnection.h"
#include "EntityManagers/EntityManager.h"
#include "EntityManagers/UserManager.h"
#include "EventBus/NotifierManager.h"
#include "FakeNotificationServer.h"
#include "Net/Request.h"
#include "Net/TrustedCertificates.h"
#include "Notifications/PlatformNotificationManager.h"
#include "Platform/FreedesktopNotifications.h"
#include "Platform/PlatformOverride.h"
#include "ServicePeer.h"
#include "ServiceProcess.h"
#include "Session/LoginManager.h"
#include "Settings/SettingsManager.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {
// Follows one chat message from a posting user to the desktop and back. The client logs in to a
// service process and fetches once to learn what is already there; then the other user posts, so
// the next fetch has one new message to raise. The fake notification server records the resulting
// Notify call and invokes its default action, which has to come back as a request to the show-tab
// handler. Each such request is kept as a tab number and an optional detail id.
struct TabRequest {
    int tab;
    std::optional<int> detailId;
};
} // namespace

TEST(DesktopNotificationEndToEndTest, AMessageFromAnotherUserRaisesOneNotificationThatOpensTheChat) {
    ServiceProcess service({"--seed", "demo"});
    // Two accounts are needed: the first logs in here, the second sends the message.
    ASSERT_GE(service.demoLogins().size(), 2u);
    const auto &me = service.demoLogins().at(0);
    const auto &other = service.demoLogins().at(1);

    connectClientTo(service);

    // A first start: the default settings, chat notifications on at all hours.
    ASSERT_TRUE(awaitTask(SettingsManager::defaultManager().load()));

    FakeNotificationServer server;
    const auto desktop = FreedesktopNotifications::create();
    PlatformOverride<ToastService> toasts(desktop->toastService());
    PlatformOverride<NotificationService> notifications(desktop->notificationService());
    ASSERT_TRUE(awaitTask(PlatformNotificationManager::defaultManager().init()));

    std::vector<TabRequest> tabRequests;
    NotifierManager::defaultManager().setShowTabHandler(
        std::make_shared<const std::function<void(int, std::optional<int>)>>(
            [&](int tab, std::optional<int> detailId) {
                tabRequests.push_back({tab, detailId});
            }));

    const Response login = awaitTask(LoginManager::defaultManager().login(
        QString::fromStdString(me.username), QString::fromStdString(me.password)));
    ASSERT_TRUE(login.success()) << login.errorCode();
    const qint64 myId = UserManager::defaultManager().ownUserId();
    ASSERT_NE(myId, 0);
    ASSERT_TRUE(awaitTask(EntityManager::defaultManager().fetchAll()));
    // Notify calls travel over the bus asynchronously, so without this sync an empty list would
    // not show that none is coming.
    syncWithNotificationServer();
    ASSERT_TRUE(server.notifyCalls().isEmpty()) << "a full fetch raises no notifications";

    ServicePeer peer(service, other.username, other.password);
    const int64_t chatId = peer.directChatWith(myId);
    const std::string text = "Shall we move the review to Thursday?";
    peer.postMessage(chatId, text);

    ASSERT_TRUE(awaitTask(EntityManager::defaultManager().fetchAll(true)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !server.notifyCalls().isEmpty(); }, 5000));
    // The wait ends at the first call; syncing before the count gives a second, unwanted one time
    // to show up.
    syncWithNotificationServer();
    ASSERT_EQ(server.notifyCalls().size(), 1);
    const FakeNotificationServer::NotifyCall &shown = server.notifyCalls().front();
    EXPECT_EQ(shown.summary.toStdString(), peer.displayName());
    EXPECT_FALSE(shown.summary.isEmpty());
    EXPECT_EQ(shown.body.toStdString(), text);
    EXPECT_TRUE(shown.actions.contains("default"));

    // The action carries the id the server returned for this call, which is how the client can
    // tell which chat is meant.
    server.invokeAction(shown.returnedId, "default");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !tabRequests.empty(); }, 5000));
    ASSERT_EQ(tabRequests.size(), 1u);
    EXPECT_EQ(tabRequests.front().tab, 0);
    // The chat's 64-bit id is narrowed because the handler's detail id is an int.
    EXPECT_EQ(tabRequests.front().detailId, std::optional<int>(int(chatId)));
}
