// The background check as the scheduler runs it: the tavuna program against the local service with
// the demo team, raising desktop notifications through the notification server on the private
// session bus that this test process serves.
#include "AwaitTask.h"
#include "FakeNotificationServer.h"
#include "Net/Request.h"
#include "Net/TrustedCertificates.h"
#include "Platform/CredentialStore.h"
#include "ServiceProcess.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QSettings>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {
// Starts the real program as a child process and compares what it leaves behind: exit code,
// notification calls, saved settings and error output. Each test starts a demo service and has
// runCheck() launch the program on the fixture's temporary state directory. The expected senders
// come from sendersOfUnreadChats(), which signs in by itself and reads the chats over the network.
// SetUp() writes the settings the program starts from, so a test that needs another starting point
// must change them before runCheck().
QString text(const std::string &value) {
    return QString::fromStdString(value);
}

class BackgroundCheckTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Where the previous run left off: long ago. Only chat toasts, to compare them by sender.
        QSettings settings(state.filePath("settings.ini"), QSettings::IniFormat);
        // The value is a time in seconds, so "1" lies before all demo messages and every unread
        // chat counts as new. The settings object writes the file when it goes out of scope,
        // before the program starts.
        settings.setValue("emLastFetchedChats", "1");
        settings.setValue("pnEvents", "0");
        settings.setValue("pnNotifications", "0");
    }

    // Runs `tavuna --background-check` to its end while this process serves the bus.
    int runCheck(const QString &serviceAddress, const QString &caFile, const QString &apiKey,
                 const QString &username, const QString &password) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // The password goes through the environment, because command line arguments can be read by
        // other local processes.
        environment.insert("TAVUNA_PASSWORD", password);
        environment.insert("LC_ALL", "en_US.UTF-8");
        QProcess process;
        process.setProcessEnvironment(environment);
        process.start(QStringLiteral(TAVUNA_BIN_DIR "/tavuna"),
                      {"--background-check", "--state-dir", state.path(), "--service", serviceAddress,
                       "--ca-cert", caFile, "--api-key", apiKey, "--user", username});
        // Not waitForFinished: the notification server answers from this event loop.
        EXPECT_TRUE(QTest::qWaitFor([&] { return process.state() == QProcess::NotRunning; }, 90000));
        log = QString::fromUtf8(process.readAllStandardError());
        // A crash gives -1, which no test expects, so it cannot be mistaken for the failure code
        // 1.
        return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    }

    QTemporaryDir state;
    FakeNotificationServer server;
    QString log;
};

// The senders of the last messages of the chats with unread messages, read from the service
// directly by this process.
QStringList sendersOfUnreadChats(const ServiceProcess &service, const ServiceProcess::DemoLogin &login) {
    ServiceConfiguration configuration;
    configuration.serviceAddress = text(service.address());
    configuration.apiKey = text(service.apiKey());
    configuration.caCertFile = text(service.caFile());
    // This sets up the client code inside the test process; the program itself gets address, key
    // and certificate through its arguments. Both calls come before the first Request, which
    // depends on them.
    TrustedCertificates::install(configuration);
    Request::configure(configuration);

    Request signIn("/login", RequestMethod::post);
    signIn.setParam("username", text(login.username));
    signIn.setParam("password", text(login.password));
    const Response signedIn = awaitTask(signIn.send());
    // A failed login falls through to empty values: the sid is then empty, and the check below
    // reports it.
    const QJsonObject session = signedIn.getElement("login").value_or(QJsonValue()).toObject();
    const QString sid = session.value("sid").toString();
    const qint64 ownId = session.value("user").toObject().value("id").toInteger();
    EXPECT_FALSE(sid.isEmpty());

    Request chats(QStringLiteral("/users/%1/conversations").arg(ownId), RequestMethod::get, sid);
    chats.setParam("typeIn", "1,2");
    chats.setParam("limit", "100");
    const Response answer = awaitTask(chats.send());
    QStringList senders;
    for (const QJsonValue &value : answer.getElement("conversations").value_or(QJsonValue()).toArray()) {
        const QJsonObject chat = value.toObject();
        // A chat without unread notifications or without a last message is expected to raise no
        // notification, so it adds no name.
        if (chat.value("unreadNotificationsCount").toInteger() <= 0 || !chat.contains("lastMessage"))
            continue;
        const qint64 senderId = chat.value("lastMessage").toObject().value("senderID").toInteger();
        // The sender's id comes from the last message and the name from the chat's member list.
        // Each chat adds its own entry, so a sender with two unread chats is listed twice,
        // matching one notification per chat.
        for (const QJsonValue &member : chat.value("members").toArray()) {
            const QJsonObject user = member.toObject().value("user").toObject();
            if (user.value("id").toInteger() == senderId)
                senders.append(user.value("displayName").toString());
        }
    }
    return senders;
}

TEST_F(BackgroundCheckTest, NotifiesEachUnreadChatWithItsSender) {
    ServiceProcess service({"--seed", "demo"});
    const auto &login = service.demoLogins().at(0);
    QStringList expected = sendersOfUnreadChats(service, login);
    ASSERT_FALSE(expected.isEmpty()) << "the demo user has no unread chats";

    ASSERT_EQ(runCheck(text(service.address()), text(service.caFile()), text(service.apiKey()),
                       text(login.username), text(login.password)),
              0)
        << log.toStdString();

    QStringList summaries;
    for (const auto &call : server.notifyCalls()) {
        summaries.append(call.summary);
        EXPECT_EQ(call.appName, "tavuna");
        EXPECT_FALSE(call.body.isEmpty());
        EXPECT_EQ(call.actions, QStringList({"default", "open tavuna"}));
    }
    // Sorting takes the order out of the comparison but keeps duplicates, so a chat notified twice
    // or left out still shows.
    summaries.sort();
    expected.sort();
    EXPECT_EQ(summaries, expected);

    // The check saved where it left off, and nothing of the credentials went anywhere.
    QSettings settings(state.filePath("settings.ini"), QSettings::IniFormat);
    EXPECT_NE(settings.value("emLastFetchedChats").toString(), "1");
    EXPECT_FALSE(settings.contains("username"));
    EXPECT_FALSE(settings.contains("password"));
    EXPECT_EQ(awaitTask(CredentialStore::current().read("password")), std::nullopt);
    EXPECT_EQ(awaitTask(CredentialStore::current().read("username")), std::nullopt);
    EXPECT_FALSE(log.contains(text(login.password))) << "the password reached the log";
}

TEST_F(BackgroundCheckTest, NothingNewRaisesNothing) {
    ServiceProcess service({"--seed", "demo"});
    const auto &login = service.demoLogins().at(0);
    {
        // The previous run fetched after everything the demo holds.
        QSettings settings(state.filePath("settings.ini"), QSettings::IniFormat);
        // An hour ahead of now, so messages stamped up to the present are older. It replaces the
        // "1" from SetUp(), and the inner block ends the settings object so that the file is
        // written before the program starts.
        settings.setValue("emLastFetchedChats", QString::number(QDateTime::currentSecsSinceEpoch() + 3600));
    }
    EXPECT_EQ(runCheck(text(service.address()), text(service.caFile()), text(service.apiKey()),
                       text(login.username), text(login.password)),
              0)
        << log.toStdString();
    EXPECT_TRUE(server.notifyCalls().isEmpty());
}

TEST_F(BackgroundCheckTest, FailsWhenTheServiceCannotBeReached) {
    ServiceProcess service({"--seed", "demo"});
    const auto &login = service.demoLogins().at(0);
    const QString address = text(service.address());
    // Starting the service and then stopping it yields a real address and certificate file with
    // nobody listening.
    service.stop();

    EXPECT_EQ(runCheck(address, text(service.caFile()), text(service.apiKey()), text(login.username),
                       text(login.password)),
              1)
        << log.toStdString();
    EXPECT_TRUE(server.notifyCalls().isEmpty());
}

TEST_F(BackgroundCheckTest, FailsWhenThePasswordIsRefused) {
    ServiceProcess service({"--seed", "demo"});
    const auto &login = service.demoLogins().at(0);
    // The name is real and the service is running, so the password is what leads to exit code 1.
    EXPECT_EQ(runCheck(text(service.address()), text(service.caFile()), text(service.apiKey()),
                       text(login.username), "not the password"),
              1)
        << log.toStdString();
    EXPECT_TRUE(server.notifyCalls().isEmpty());
}
} // namespace
