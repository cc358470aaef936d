// The tray entry of the real program, signed in to the local service with the demo team: the panel
// (a watcher of the test's own on the private session bus) shows the unread count, and "Quit" in the
// entry's menu ends the client.
#include "AwaitDBusCall.h"
#include "FakeStatusNotifierWatcher.h"
#include "ServiceProcess.h"
#include "SignedInClient.h"

#include "Platform/DBusMenuTypes.h"
#include "Platform/StatusNotifierTypes.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {
QString text(const std::string &value) {
    return QString::fromStdString(value);
}
} // namespace

TEST(TrayEndToEndTest, SignedInClientShowsItsUnreadCountAndQuitsFromTheMenu) {
    registerStatusNotifierTypes();
    registerDBusMenuTypes();
    ServiceProcess service({"--seed", "demo"});
    const auto &login = service.demoLogins().at(0);
    FakeStatusNotifierWatcher panel(true);
    QTemporaryDir state;

    QProcess client;
    QProcessEnvironment extra;
    extra.insert("LC_ALL", "en_US.UTF-8");
    startSignedInClient(client, service, state.path(), extra);
    ASSERT_TRUE(QTest::qWaitFor([&] { return panel.registeredItems().size() == 1; }, 60000))
        << client.readAllStandardError().toStdString();
    const QString entry = panel.registeredItems().first();

    // After signing in and the first fetch the count arrives.
    int unread = 0;
    static const QRegularExpression count(R"(^(\d+) unread$)");
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            const QVariant tip = awaitDBusProperty(panel.connection(), entry, "/StatusNotifierItem",
                                                   "org.kde.StatusNotifierItem", "ToolTip");
            const auto match =
                count.match(qdbus_cast<StatusNotifierToolTip>(tip.value<QDBusArgument>()).text);
            unread = match.hasMatch() ? match.captured(1).toInt() : 0;
            return unread > 0;
        },
        60000))
        << client.readAllStandardError().toStdString();
    EXPECT_GT(unread, 0);

    QDBusMessage quit = QDBusMessage::createMethodCall(entry, "/MenuBar", "com.canonical.dbusmenu", "Event");
    quit << 2 << QStringLiteral("clicked") << QVariant::fromValue(QDBusVariant(0)) << 0u;
    EXPECT_EQ(awaitDBusCall(panel.connection(), quit).type(), QDBusMessage::ReplyMessage);
    EXPECT_TRUE(QTest::qWaitFor([&] { return client.state() == QProcess::NotRunning; }, 30000));
    EXPECT_EQ(client.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(client.exitCode(), 0);
    const QString log = QString::fromUtf8(client.readAllStandardError());
    EXPECT_FALSE(log.contains(text(login.password))) << "the password reached the log";
}
