// No desktop notification for what was already there: after an offline start that recovers only
// what came meanwhile is raised, and a reminder shown in an earlier run is not shown again. The
// session runs against the local service (behind a relay that can be cut off); the toasts are the
// ones the notification path would hand to the desktop.
#include "FakeNotificationPlatform.h"
#include "LoginManagerServiceFixture.h"
#include "SwitchableRelay.h"

#include "../Cli/CliRunner.h"
#include "Entities/Chat.h"
#include "EntityManagers/ChatManager.h"
#include "EntityManagers/EntityManager.h"
#include "EntityManagers/EventManager.h"
#include "EntityManagers/MessageManager.h"
#include "EntityManagers/NotificationManager.h"
#include "EntityManagers/UserManager.h"
#include "Notifications/PlatformNotificationManager.h"
#include "Platform/ToastService.h"
#include "Session/AccountStore.h"
#include "Session/ConnectionState.h"
#include "Session/LoginManager.h"
#include "Session/ReconnectTriggers.h"
#include "Session/UpdateManager.h"
#include "Store/LocalStore.h"

#include <QDateTime>
#include <QTest>

using namespace std::chrono_literals;

namespace {

class StaleAlertsServiceTest : public LoginManagerServiceFixture {
protected:
    void SetUp() override {
        LoginManagerServiceFixture::SetUp();
        store.setRoot(stateDir.filePath(QStringLiteral("accounts")));
        relay = connectClientThroughRelay(*service);
        // Stored credentials, as a user who stays signed in has them.
        auto &settings = SettingsManager::defaultManager();
        settings.setValue(SettingsManager::usernameKey, username(0));
        settings.setValue(SettingsManager::passwordKey, password(0));
        ConnectionState::defaultState().reset();
    }
    void TearDown() override {
        UpdateManager::defaultManager().stopForegroundUpdates();
        UpdateManager::defaultManager().setTiming({});
        EntityManager::defaultManager().clearAll();
        PlatformNotificationManager::defaultManager().forgetRemindedEvents();
        store.shutdown();
        relay.reset();
        LoginManagerServiceFixture::TearDown();
    }

    bool signIn() {
        return awaitTask(LoginManager::defaultManager().login(username(0), password(0))).success();
    }

    // Ends this run as a quit does and forgets what memory held, as the next start would.
    void restart() {
        ASSERT_TRUE(store.shutdown());
        EntityManager::defaultManager().clearAll();
        MessageManager::defaultManager().clearDrafts();
        PlatformNotificationManager::defaultManager().forgetRemindedEvents();
        ChatManager::defaultManager().setLastFetched(std::nullopt);
        EventManager::defaultManager().setLastFetched(std::nullopt);
        NotificationManager::defaultManager().setLastFetched(std::nullopt);
        recorded().shown.clear();
    }

    // A hook call of the test service with form fields; true when it answered with success.
    bool hookWith(const std::string &name, const std::string &form) const {
        httplib::SSLClient client(service->host(), service->port());
        client.set_ca_cert_path(service->caFile().c_str());
        client.enable_server_certificate_verification(true);
        const httplib::Headers headers{
            {"X-TV-API-KEY", service->apiKey()}, {"X-XSRF-TOKEN", "0.5"}, {"Cookie", "XSRF-TOKEN=0.5"}};
        const auto result = client.Post("/_test/" + name, headers, "markupMode=none&" + form,
                                        "application/x-www-form-urlencoded");
        return result && result->status == 200;
    }

    CliRunner cliAs(std::size_t demoUser) const {
        return CliRunner(*service, username(demoUser), password(demoUser));
    }

    RecordingToastService &recorded() { return static_cast<RecordingToastService &>(*toasts); }
    QStringList toastBodies() {
        QStringList bodies;
        for (const Toast &toast : recorded().shown)
            bodies.append(toast.title + QStringLiteral(": ") + toast.body);
        return bodies;
    }

    PlatformOverride<ToastService> toasts{std::make_unique<RecordingToastService>()};
    LocalStore &store = LocalStore::defaultStore();
    QTemporaryDir stateDir;
    std::unique_ptr<SwitchableRelay> relay;
};

TEST_F(StaleAlertsServiceTest, AfterAnOfflineStartRecoversOnlyWhatCameMeanwhileIsRaised) {
    ASSERT_TRUE(signIn());
    ASSERT_TRUE(awaitTask(EntityManager::defaultManager().fetchAll()));
    const qint64 ownId = UserManager::defaultManager().ownUserId();
    // The direct chat with the second demo user, for a message that comes while the client is away.
    const auto second = cliAs(1).run({QStringLiteral("login")});
    ASSERT_EQ(second.exitCode, 0) << second.errors.toStdString();
    const qint64 secondId = second.lines.value(0).value(QStringLiteral("id")).toInteger();
    std::optional<qint64> chatId;
    for (const ChatPtr &chat : ChatManager::defaultManager().updateOrderedEntities()) {
        if (!chat->isGroup() && chat->memberIds().contains(secondId) && chat->memberIds().contains(ownId))
            chatId = chat->id();
    }
    ASSERT_TRUE(chatId);

    // Quit; the next start finds the service gone and shows what the store kept.
    relay->cutOff();
    restart();
    const auto sent =
        cliAs(1).run({QStringLiteral("send"), QString::number(*chatId), QStringLiteral("Back in five")});
    ASSERT_EQ(sent.exitCode, 0) << sent.errors.toStdString();
    ASSERT_TRUE(awaitTask(AccountStore::openLastAccount()));
    EXPECT_FALSE(signIn());
    awaitTask(EntityManager::defaultManager().fetchAll());
    ASSERT_FALSE(ChatManager::defaultManager().updateOrderedEntities().isEmpty());

    // The service comes back: the poll signs in and fetches what changed.
    UpdateManager::defaultManager().setTiming({.period = 200ms, .pauseAfterNoAnswer = 1h});
    UpdateManager::defaultManager().startForegroundUpdates();
    ASSERT_TRUE(relay->restore());
    ReconnectTriggers::retryNow();
    ASSERT_TRUE(QTest::qWaitFor([this] { return !recorded().shown.empty(); }, 20000));
    // Whatever else a second round of polls would bring has come by now.
    QTest::qWait(1000);
    EXPECT_EQ(toastBodies().size(), 1) << toastBodies().join(QStringLiteral(" | ")).toStdString();
    EXPECT_TRUE(toastBodies().value(0).contains(QStringLiteral("Back in five")))
        << toastBodies().join(QStringLiteral(" | ")).toStdString();
}

TEST_F(StaleAlertsServiceTest, AReminderShownInAnEarlierRunIsNotShownAgainAtTheNextStart) {
    ASSERT_TRUE(signIn());
    const qint64 ownId = UserManager::defaultManager().ownUserId();
    // An event under way: started a minute ago, ends in an hour.
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    ASSERT_TRUE(hookWith("event", "creatorID=" + std::to_string(ownId) +
                                      "&userIDs[0]=" + std::to_string(ownId) +
                                      "&title=Standup&startTimestamp=" + std::to_string(now - 60) +
                                      "&endTimestamp=" + std::to_string(now + 3600)));
    ASSERT_TRUE(awaitTask(EntityManager::defaultManager().fetchAll()));
    auto &desktop = PlatformNotificationManager::defaultManager();
    desktop.checkReminders();
    ASSERT_EQ(toastBodies().filter(QStringLiteral("Standup")).size(), 1) << "shown once in the first run";

    restart();
    ASSERT_TRUE(signIn());
    ASSERT_TRUE(awaitTask(EntityManager::defaultManager().fetchAll()));
    ASSERT_FALSE(desktop.remindedEvents().isEmpty()) << "the store remembered the reminder";
    ASSERT_TRUE(EventManager::defaultManager().getById(*desktop.remindedEvents().begin()));
    desktop.checkReminders();
    EXPECT_TRUE(toastBodies().filter(QStringLiteral("Standup")).isEmpty())
        << toastBodies().join(QStringLiteral(" | ")).toStdString();
}

} // namespace
