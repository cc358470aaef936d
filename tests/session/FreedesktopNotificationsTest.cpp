// Desktop notifications through the freedesktop Notifications service, served by a notification
// server of our own on the private session bus: the tests see the D-Bus calls the client makes.
#include "Platform/FreedesktopNotifications.h"
#include "CapturedLog.h"

#include "AwaitTask.h"
#include "FakeNotificationServer.h"

#include <QJsonDocument>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {
// Checks how toasts, cancels and activations turn into D-Bus traffic and back. The fixture puts a
// fake notification server on the bus, then initializes the client with a handler that collects
// activation payloads; tests show toasts, wait for the recorded Notify call and compare its
// fields. The tag ties things together: it decides which notification a toast replaces and which
// one a cancel closes, while the id the server returns is what closes and activations refer to.
// Since calls and signals are asynchronous, tests wait or sync before they check that something
// did not happen.
const QStringList markupServer{"actions", "body", "body-markup"};
const QStringList plainTextServer{"actions", "body"};

// The tag also becomes the numeric id in the payload: tag "7" yields type "c" and id 7, which is
// what the activation tests read back.
Toast chatToast(QString tag, QString title, QString body) {
    return Toast{tag,
                 title,
                 body,
                 std::nullopt,
                 QJsonObject{{"type", "c"}, {"id", tag.toInt()}},
                 "notificationChannel"};
}

QJsonObject parsed(const QString &payload) {
    return QJsonDocument::fromJson(payload.toUtf8()).object();
}
} // namespace

class NotificationsOnBus : public ::testing::Test {
protected:
    void SetUp() override {
        server = std::make_unique<FakeNotificationServer>(capabilities());
        ASSERT_TRUE(awaitTask(notifications->initialize([this](const QString &p) { activations << p; })));
        syncWithNotificationServer();
    }
    // Virtual so that a derived fixture can choose them; it is called from SetUp, when the derived
    // object is complete, and not from this constructor.
    virtual QStringList capabilities() const { return markupServer; }

    // The index is zero-based and counts from the server's start, so index 0 is met once one call
    // is recorded.
    const FakeNotificationServer::NotifyCall &waitForNotify(qsizetype index) {
        EXPECT_TRUE(QTest::qWaitFor([&] { return server->notifyCalls().size() > index; }));
        return server->notifyCalls().at(index);
    }
    // The number of calls recorded so far is the index of the one just asked for: with two
    // recorded, it waits for index 2. The sync comes before the id is handed out because callers
    // go on to cancel or activate that notification at once.
    uint showAndWait(const Toast &toast) {
        toasts->show(toast);
        const uint id = waitForNotify(server->notifyCalls().size()).returnedId;
        syncWithNotificationServer();
        return id;
    }

    std::unique_ptr<FakeNotificationServer> server;
    std::shared_ptr<FreedesktopNotifications> client = FreedesktopNotifications::create();
    std::unique_ptr<ToastService> toasts = client->toastService();
    std::unique_ptr<NotificationService> notifications = client->notificationService();
    QStringList activations;
};

TEST_F(NotificationsOnBus, ToastBecomesNotifyCall) {
    client->setActionLabel("tavuna öffnen");
    toasts->show(Toast{"7", "Anna Berg", "See you at 5", "/tmp/images/anna.png", {}, "notificationChannel"});
    const auto &message = waitForNotify(0);
    EXPECT_EQ(message.appName, "tavuna");
    // In the protocol 0 stands for a new notification, and the -1 below leaves the expiry to the
    // server.
    EXPECT_EQ(message.replacesId, 0u);
    EXPECT_EQ(message.appIcon, "");
    EXPECT_EQ(message.summary, "Anna Berg");
    EXPECT_EQ(message.body, "See you at 5");
    EXPECT_EQ(message.actions, QStringList({"default", "tavuna öffnen"}));
    EXPECT_EQ(message.hints.value("image-path").toString(), "/tmp/images/anna.png");
    EXPECT_EQ(message.hints.value("category").toString(), "im.received");
    EXPECT_FALSE(message.hints.contains("desktop-entry"));
    EXPECT_EQ(message.expireTimeout, -1);

    client->setDesktopEntry("tavuna");
    toasts->show(
        Toast{"12", "Team meeting", "5:08 PM | Room 4", std::nullopt, {}, "notificationChannelEvents"});
    const auto &reminder = waitForNotify(1);
    EXPECT_EQ(reminder.summary, "Team meeting");
    EXPECT_FALSE(reminder.hints.contains("image-path"));
    // The category follows the toast's channel: "notificationChannel" gave im.received above,
    // "notificationChannelEvents" gives x-tavuna.event.
    EXPECT_EQ(reminder.hints.value("category").toString(), "x-tavuna.event");
    EXPECT_EQ(reminder.hints.value("desktop-entry").toString(), "tavuna");
}

TEST_F(NotificationsOnBus, ToastWithShownTagReplacesIt) {
    // The second toast is shown before the server has answered the first.
    toasts->show(chatToast("7", "Anna Berg", "first"));
    toasts->show(chatToast("7", "Anna Berg", "second"));
    // While the first call is unanswered its id is unknown, so the second toast for tag 7 has to
    // wait for it and tag 8 overtakes it. The calls arrive as first, other chat, second.
    toasts->show(chatToast("8", "Ben Ode", "other chat"));
    const uint first = waitForNotify(0).returnedId;
    const auto other = waitForNotify(1);
    const auto second = waitForNotify(2);
    EXPECT_EQ(second.body, "second");
    EXPECT_EQ(second.replacesId, first);
    EXPECT_EQ(other.replacesId, 0u);

    // Once the user dismissed it, the tag shows a new notification.
    server->dismiss(first);
    // The client must have heard of the dismissal before the next toast, or it would still name
    // the old id as the one to replace.
    syncWithNotificationServer();
    const uint third = showAndWait(chatToast("7", "Anna Berg", "third"));
    EXPECT_EQ(server->notifyCalls().last().replacesId, 0u);
    EXPECT_NE(third, first);
}

TEST_F(NotificationsOnBus, CancelClosesNotificationsByTag) {
    const uint chat7 = showAndWait(chatToast("7", "Anna Berg", "hello"));
    const uint chat8 = showAndWait(chatToast("8", "Ben Ode", "hi"));
    const uint chat9 = showAndWait(chatToast("9", "Cleo Dent", "hey"));

    awaitTask(notifications->cancel(7));
    EXPECT_EQ(server->closeCalls(), QList<uint>({chat7}));
    EXPECT_TRUE(server->isShown(chat8));

    awaitTask(notifications->cancel(7)); // already closed: nothing to ask
    awaitTask(notifications->cancel(123));
    EXPECT_EQ(server->closeCalls().size(), 1);

    awaitTask(notifications->cancelAll());
    EXPECT_EQ(QSet<uint>(server->closeCalls().begin(), server->closeCalls().end()),
              QSet<uint>({chat7, chat8, chat9}));
    // The sets above hide duplicates; the count shows that chat 7 was not closed twice: one close
    // from cancel(7) and two from cancelAll() make three.
    EXPECT_EQ(server->closeCalls().size(), 3);
}

TEST_F(NotificationsOnBus, CancelWhileNotifyIsOnItsWayClosesItOnArrival) {
    toasts->show(chatToast("7", "Anna Berg", "hello"));
    // No id is known yet, so the cancel has to be remembered and the close sent once the server's
    // reply brings the id.
    awaitTask(notifications->cancel(7));
    const uint id = waitForNotify(0).returnedId;
    EXPECT_TRUE(QTest::qWaitFor([&] { return !server->isShown(id); }));
    EXPECT_EQ(server->closeCalls(), QList<uint>({id}));
}

TEST_F(NotificationsOnBus, DefaultActionHandsPayloadToHandler) {
    const uint id = showAndWait(chatToast("7", "Anna Berg", "hello"));
    server->invokeAction(id, "default");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !activations.isEmpty(); }));
    EXPECT_EQ(parsed(activations.first()), (QJsonObject{{"type", "c"}, {"id", 7}}));
}

TEST_F(NotificationsOnBus, ActivationsNotOfOurShownNotificationsAreIgnored) {
    const uint dismissed = showAndWait(chatToast("5", "Ann", "gone"));
    server->dismiss(dismissed);
    const uint shown = showAndWait(chatToast("7", "Anna Berg", "hello"));
    // Counts the client's own signal too, so that an ignored activation is seen to stop before it
    // and not just before the handler.
    QSignalSpy activated(client.get(), &FreedesktopNotifications::activated);

    server->invokeAction(shown + 1000, "default"); // another program's notification
    server->invokeAction(shown, "reply");          // not the default action
    server->invokeAction(dismissed, "default");    // ours, but closed since
    server->invokeAction(shown, "default");
    // Signals arrive in order: once the last one is handled, the others were too.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !activations.isEmpty(); }));
    syncWithNotificationServer();
    ASSERT_EQ(activations.size(), 1);
    EXPECT_EQ(parsed(activations.first()).value("id").toInt(), 7);
    EXPECT_EQ(activated.size(), 1);
}

TEST_F(NotificationsOnBus, IdsOfAServerThatWentAwayAreForgotten) {
    const uint id = showAndWait(chatToast("7", "Anna Berg", "hello"));
    // A restarted server hands out the same ids again, for other programs too.
    server.reset();
    // The old server is destroyed in a step of its own, since assigning alone would build the new
    // one while the old still existed.
    server = std::make_unique<FakeNotificationServer>();
    syncWithNotificationServer();
    server->invokeAction(id, "default");
    const uint replacement = showAndWait(chatToast("7", "Anna Berg", "again"));
    EXPECT_EQ(server->notifyCalls().last().replacesId, 0u);
    EXPECT_TRUE(activations.isEmpty());
    // Equal ids make the case meaningful: the activation above carried the very number the client
    // had known, and was still ignored.
    EXPECT_EQ(replacement, id);
}

struct EscapeCase {
    const char *name;
    QStringList capabilities;
    QString body;
    QString sent;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in place of its
// raw bytes.
void PrintTo(const EscapeCase &c, std::ostream *out) {
    *out << c.name;
}

class BodyMarkup : public NotificationsOnBus, public ::testing::WithParamInterface<EscapeCase> {
protected:
    QStringList capabilities() const override { return GetParam().capabilities; }
};

TEST_P(BodyMarkup, BodyShowsAsWritten) {
    toasts->show(chatToast("7", "Anna <Admin> & Co", GetParam().body));
    const auto &message = waitForNotify(0);
    EXPECT_EQ(message.body, GetParam().sent);
    EXPECT_EQ(message.summary, "Anna <Admin> & Co"); // the summary is plain text to every server
}

// In "Entities" the text already holds &amp;, which goes out as &amp;amp; so that the reader sees
// &amp; again. Double quotes stay as they are, and without body-markup among the capabilities
// nothing is escaped.
INSTANTIATE_TEST_SUITE_P(
    Servers, BodyMarkup,
    ::testing::Values(
        EscapeCase{"Tags", markupServer, R"(<b>hi</b> <a href="x">y</a> <img src="z"/>)",
                   R"(&lt;b&gt;hi&lt;/b&gt; &lt;a href="x"&gt;y&lt;/a&gt; &lt;img src="z"/&gt;)"},
        EscapeCase{"Entities", markupServer, "fish &amp; chips, a<b && c>d",
                   "fish &amp;amp; chips, a&lt;b &amp;&amp; c&gt;d"},
        EscapeCase{"PlainTextServer", plainTextServer, "<b>a & b</b>", "<b>a & b</b>"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(NotificationsWithoutServer, ToastsAreDroppedAndLoggedOnce) {
    auto log = std::make_unique<CapturedLog>();
    QStringList activations;
    auto client = FreedesktopNotifications::create();
    auto toasts = client->toastService();
    auto notifications = client->notificationService();

    EXPECT_TRUE(awaitTask(notifications->initialize([&](const QString &p) { activations << p; })));
    toasts->show(chatToast("1", "Anna Berg", "one"));
    toasts->show(chatToast("2", "Ben Ode", "two"));
    toasts->show(chatToast("2", "Ben Ode", "three"));
    EXPECT_NO_THROW(awaitTask(notifications->cancel(1)));
    EXPECT_NO_THROW(awaitTask(notifications->cancelAll()));
    EXPECT_EQ(awaitTask(notifications->launchPayload()), std::nullopt);

    // A server that starts later (as one started by the bus on demand) gets the next toast only,
    // and its activations are reported.
    FakeNotificationServer server;
    toasts->show(chatToast("4", "Dora Eck", "four"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !server.notifyCalls().isEmpty(); }));
    syncWithNotificationServer();
    const QList<LoggedLine> logged = log->entries();
    log.reset();

    // The three earlier toasts are gone, not queued: just "four" arrives, and the log below holds
    // one warning for all three.
    ASSERT_EQ(server.notifyCalls().size(), 1);
    EXPECT_EQ(server.notifyCalls().first().body, "four");
    const auto dropped = std::count_if(logged.begin(), logged.end(), [](const LoggedLine &line) {
        return line.text.contains("no notification server");
    });
    EXPECT_EQ(dropped, 1);
    // Lines without the text pass here; the count of 1 above makes sure there is a matching line
    // to judge.
    EXPECT_TRUE(std::all_of(logged.begin(), logged.end(), [](const LoggedLine &line) {
        return !line.text.contains("no notification server") ||
               (line.category == "tavuna.notify" && line.type == QtWarningMsg);
    })) << "the dropped toasts are a warning of the notifications' area";
    server.invokeAction(server.notifyCalls().first().returnedId, "default");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !activations.isEmpty(); }));
    EXPECT_EQ(parsed(activations.first()).value("id").toInt(), 4);
}
