/*
 * Runs the update manager against the service with two users: the first is signed in inside this
 * process, the second acts through the command-line client. SetUp signs in and fetches everything,
 * so the chats are known before a test sends anything. A message from the second user must then
 * come back as a toast, which a recording replacement for the platform's toast service collects in
 * a list. One test takes the path through foreground polling, the other through a single
 * background check.
 */
#include "../Cli/CliRunner.h"
#include "EntityManagers/ChatManager.h"
#include "EntityManagers/EntityManager.h"
#include "LoginManagerServiceFixture.h"
#include "Platform/ToastService.h"
#include "Session/LoginManager.h"
#include "Session/UpdateManager.h"

#include <QTest>

using namespace std::chrono_literals;

namespace {

// Remembers every toast that would be shown.
class RecordingToasts : public ToastService {
public:
    void show(const Toast &toast) override { shown.push_back(toast); }
    std::vector<Toast> shown;
};

class UpdateManagerServiceTest : public LoginManagerServiceFixture {
protected:
    // As a member it is in place before SetUp signs in, and each test gets a new one with an empty
    // list.
    PlatformOverride<ToastService> toasts{std::make_unique<RecordingToasts>()};
    // The cast holds only as long as the override above contains a RecordingToasts.
    RecordingToasts &recorded() { return static_cast<RecordingToasts &>(*toasts); }

    void SetUp() override {
        LoginManagerServiceFixture::SetUp();
        ASSERT_TRUE(awaitTask(LoginManager::defaultManager().login(username(0), password(0))).success());
        ASSERT_TRUE(awaitTask(EntityManager::defaultManager().fetchAll()));
    }
    void TearDown() override {
        // The manager outlives the test, so polling is ended before the fixture is torn down and
        // cannot run on into the next test.
        UpdateManager::defaultManager().stopForegroundUpdates();
        LoginManagerServiceFixture::TearDown();
    }

    CliRunner cliAs(std::size_t demoUser) const {
        return CliRunner(*service, username(demoUser), password(demoUser));
    }

    // The direct chat of the first two demo users.
    ChatPtr directChatWithSecondUser() {
        const auto second = cliAs(1).run({QStringLiteral("login")});
        EXPECT_EQ(second.exitCode, 0) << second.errors.toStdString();
        // Without output, value(0) gives an empty entry and the id becomes 0.
        const qint64 secondId = second.lines.value(0).value(QStringLiteral("id")).toInteger();
        for (const ChatPtr &chat : ChatManager::defaultManager().updateOrderedEntities()) {
            // Groups can contain the second user too, so membership alone would not pick out the
            // direct chat.
            if (!chat->isGroup() && chat->memberIds().contains(secondId))
                return chat;
        }
        return nullptr;
    }

    // The text may be just part of the body, but the chat id has to match, so a toast for another
    // chat does not count.
    bool toastShownFor(qint64 chatId, const QString &text) {
        return std::any_of(recorded().shown.begin(), recorded().shown.end(), [&](const Toast &toast) {
            return toast.payload.value(QStringLiteral("type")) == QStringLiteral("c") &&
                   toast.payload.value(QStringLiteral("id")).toInteger() == chatId &&
                   toast.body.contains(text);
        });
    }
};

TEST_F(UpdateManagerServiceTest, AnotherUsersMessageArrivesThroughTheLongPollAndIsMarkedRead) {
    const ChatPtr chat = directChatWithSecondUser();
    ASSERT_TRUE(chat);
    const qint64 chatId = chat->id();
    auto &updates = UpdateManager::defaultManager();
    updates.setTiming({.period = 300ms});
    updates.startForegroundUpdates();

    const auto sent =
        cliAs(1).run({QStringLiteral("send"), QString::number(chatId), QStringLiteral("Lunch at noon?")});
    ASSERT_EQ(sent.exitCode, 0) << sent.errors.toStdString();

    auto &chats = ChatManager::defaultManager();
    // Waiting this way keeps the event loop running, so replies to the polls are handled
    // meanwhile.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return toastShownFor(chatId, QStringLiteral("Lunch at noon?")); }, 15000));
    // Looked up again by id, so the checks hold whether an update changes the chat object or
    // replaces it.
    const ChatPtr updated = chats.getById(chatId);
    ASSERT_TRUE(updated && updated->lastMessage());
    EXPECT_EQ(updated->lastMessage()->text(), QStringLiteral("Lunch at noon?"));
    EXPECT_GE(updated->unreadNotificationsCount(), 1);

    ASSERT_TRUE(awaitTask(chats.marksAsRead(chatId)).success());
    // Reading is a change too: the next poll brings the chat back without unread messages.
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return chats.getById(chatId)->unreadNotificationsCount() == 0; }, 15000));
}

TEST_F(UpdateManagerServiceTest, BackgroundCheckFetchesWhatChangedSinceTheLastFetch) {
    auto &settings = SettingsManager::defaultManager();
    settings.setValue(SettingsManager::usernameKey, username(0));
    settings.setValue(SettingsManager::passwordKey, password(0));
    const ChatPtr chat = directChatWithSecondUser();
    ASSERT_TRUE(chat);
    const auto sent =
        cliAs(1).run({QStringLiteral("send"), QString::number(chat->id()), QStringLiteral("Are you there?")});
    ASSERT_EQ(sent.exitCode, 0) << sent.errors.toStdString();

    // This test starts no polling, and the toast is expected as soon as the awaited check ends,
    // without further waiting.
    EXPECT_TRUE(awaitTask(UpdateManager::defaultManager().onBackgroundUpdateCalled()));
    EXPECT_TRUE(toastShownFor(chat->id(), QStringLiteral("Are you there?")));
}

} // namespace
