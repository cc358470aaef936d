// A start with the service unreachable shows what the last run saw: the window runs in child
// processes (this test program started again for one phase). The first signs in, opens the top
// chat and quits; the parent stops the service; the second starts with the stored credentials and
// finds the chat list and the chat's messages without any answer from the service.
#include "TitleWithoutCount.h"
#include "WindowPhase.h"

#include "AwaitTask.h"
#include "ServiceProcess.h"

#include "Entities/Chat.h"
#include "Entities/Message.h"
#include "EntityManagers/ChatManager.h"
#include "EntityManagers/DetachedTask.h"
#include "EntityManagers/EntityManager.h"
#include "EntityManagers/MessageManager.h"
#include "EventBus/NotifierManager.h"
#include "Session/Application.h"
#include "Session/LoginManager.h"
#include "Settings/SettingsManager.h"
#include "Store/LocalStore.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <iostream>

namespace {

const char *const seenMarker = "seen:";

// One phase of the window's life, run only inside the child the parent starts.
class OfflineStartPhase : public WindowPhase {
protected:
    void TearDown() override {
        MainWindowTest::TearDown();
        LocalStore::defaultStore().shutdown();
    }

    static QQuickItem *itemShowing(QQuickItem *root, const char *objectName, const QString &text) {
        const QString wanted = QString::fromUtf8(objectName);
        return findWhere(root, [&](QQuickItem *item) {
            return (wanted.isEmpty() || item->objectName() == wanted) &&
                   item->property("text").toString().contains(text);
        });
    }

    // The bar folded out, with its text and its button.
    bool offlineBarShown() const {
        QQuickItem *bar = find("connectionBar");
        QQuickItem *retry = find("retryNowButton");
        return bar && bar->isVisible() && bar->height() > 0 && retry && retry->isVisible() &&
               itemShowing(bar, "connectionBarText", QStringLiteral("Offline – showing saved messages"));
    }

    // Asked for by OFFLINE_TEST_SCREENSHOTS (a directory): the window as it is, light and dark, to be
    // looked at; the light theme is back afterwards.
    void saveScreenshots(const QString &name) {
        const QString directory = variable("OFFLINE_TEST_SCREENSHOTS");
        if (directory.isEmpty())
            return;
        auto &settings = SettingsManager::defaultManager();
        for (const QString &theme : {QStringLiteral("dark"), QStringLiteral("light")}) {
            settings.setValue(QStringLiteral("theme"), theme == QLatin1String("dark")
                                                           ? QStringLiteral("tavunaDark")
                                                           : QStringLiteral("tavunaLight"));
            settings.updateTheme();
            NotifierManager::defaultManager().notifyListeners(NotifierEvent::themeChanged);
            QTest::qWait(400);
            EXPECT_TRUE(window()->grabWindow().save(directory + QLatin1Char('/') + name + QLatin1Char('-') +
                                                    theme + QStringLiteral(".png")));
        }
    }

    void openChat(qint64 chatId) {
        NotifierManager::defaultManager().showTab(0, int(chatId));
        ASSERT_TRUE(waitFor([this] { return find("chatView"); }));
    }
};

// A text that shows as it was written (no markup to change it), to look for on screen.
std::optional<QString> plainTextOf(const QList<MessagePtr> &messages) {
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z][A-Za-z ,.!?']{7,}$"));
    for (const MessagePtr &message : messages) {
        if (plain.match(message->text()).hasMatch())
            return message->text().left(20);
    }
    return std::nullopt;
}

TEST_F(OfflineStartPhase, DISABLED_SignInReadTheTopChatAndQuit) {
    auto &settings = SettingsManager::defaultManager();
    // Stored credentials, as a user who chose to stay signed in has them.
    settings.setValue(SettingsManager::usernameKey, variable("WINDOW_PHASE_USER"));
    settings.setValue(SettingsManager::passwordKey, variable("WINDOW_PHASE_PASSWORD"));
    openWindow();
    awaitTask(Application::init());
    ASSERT_TRUE(LoginManager::sid());
    ASSERT_TRUE(waitFor([this] { return find("mainText"); }));
    const QString topRow = find("mainText")->property("text").toString();

    // The chat with the most plain messages on its first page: one of them is looked for offline.
    std::optional<qint64> chatId;
    std::optional<QString> text;
    for (const ChatPtr &chat : ChatManager::defaultManager().updateOrderedEntities()) {
        ASSERT_TRUE(awaitTask(MessageManager::defaultManager().fetchMessages(chat->id())).success());
        text = plainTextOf(MessageManager::defaultManager().getAllMessagesOrdered(chat->id()));
        if (text) {
            chatId = chat->id();
            break;
        }
    }
    ASSERT_TRUE(chatId) << "the demo team has a chat with a plain message";
    openChat(*chatId);
    ASSERT_TRUE(waitFor([&] { return itemShowing(find("chatView"), "", *text); }));
    std::cout << seenMarker << topRow.toUtf8().toBase64().toStdString() << ':' << *chatId << ':'
              << text->toUtf8().toBase64().toStdString() << std::endl;
}

TEST_F(OfflineStartPhase, DISABLED_StartOfflineAndFindWhatWasSeen) {
    const QStringList seen = variable("OFFLINE_TEST_SEEN").split(QLatin1Char(':'));
    ASSERT_EQ(seen.size(), 3);
    const QString topRow = QString::fromUtf8(QByteArray::fromBase64(seen.at(0).toLatin1()));
    const qint64 chatId = seen.at(1).toLongLong();
    const QString text = QString::fromUtf8(QByteArray::fromBase64(seen.at(2).toLatin1()));

    // The credentials as the credential store hands them back to a new process.
    auto &settings = SettingsManager::defaultManager();
    settings.setValue(SettingsManager::usernameKey, variable("WINDOW_PHASE_USER"));
    settings.setValue(SettingsManager::passwordKey, variable("WINDOW_PHASE_PASSWORD"));
    // As the window does: the store is read while QML loads, before the start-up signs in.
    Application::startReadingStore();
    openWindow();
    EXPECT_TRUE(waitFor([&] { return itemShowing(window()->contentItem(), "mainText", topRow); }))
        << "the chat list shows the chats of the last run";
    startDetached(Application::init(), QStringLiteral("start-up"));
    EXPECT_TRUE(waitFor([this] { return offlineBarShown(); })) << "the bar says why nothing new comes";
    saveScreenshots(QStringLiteral("offline-start-list"));
    EXPECT_EQ(titleWithoutCount(window()->title()), QStringLiteral("tavuna – offline"));
    openChat(chatId);
    EXPECT_TRUE(waitFor([&] { return itemShowing(find("chatView"), "", text); }))
        << "the chat shows its messages";
    EXPECT_TRUE(offlineBarShown()) << "the bar stays above the conversation";
    saveScreenshots(QStringLiteral("offline-start-chat"));
    EXPECT_FALSE(LoginManager::sid()) << "nothing came from the service";
}

class OfflineStartTest : public ::testing::Test {
protected:
    QString runPhase(const char *phase, const QString &seen = {}) {
        QProcessEnvironment seenEnvironment;
        seenEnvironment.insert("OFFLINE_TEST_SEEN", seen);
        QProcess child;
        startWindowPhase(child, service, state.path(), "OfflineStartPhase", phase, seenEnvironment);
        EXPECT_TRUE(child.waitForFinished(120000));
        const QString output = QString::fromUtf8(child.readAllStandardOutput());
        EXPECT_EQ(child.exitCode(), 0) << output.toStdString() << child.readAllStandardError().toStdString();
        EXPECT_TRUE(output.contains(QLatin1String("[  PASSED  ] 1 test"))) << output.toStdString();
        return output;
    }

    ServiceProcess service{{"--seed", "demo"}};
    QTemporaryDir state;
};

TEST_F(OfflineStartTest, AStartWithTheServiceUnreachableShowsTheChatsAndMessagesOfTheLastRun) {
    const QString output = runPhase("SignInReadTheTopChatAndQuit");
    const qsizetype at = output.indexOf(QLatin1String(seenMarker));
    ASSERT_GE(at, 0) << output.toStdString();
    const QString seen =
        output.mid(at + qsizetype(qstrlen(seenMarker))).section(QLatin1Char('\n'), 0, 0).trimmed();
    service.stop();
    runPhase("StartOfflineAndFindWhatWasSeen", seen);
}

} // namespace
