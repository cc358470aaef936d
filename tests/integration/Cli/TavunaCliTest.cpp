/*
 * Runs the real command-line client against a local service with demo data and checks its exit
 * codes, JSON lines and log output. Each fixture test starts its own service, and as() gives a
 * runner for one of the demo users, so one user can post while another reads. The commands share
 * no client state: whatever one run sees of another has passed through the service. The fault test
 * starts a service with test hooks instead, and the usage tests repeat one check over a table of
 * faulty command lines.
 */
#include "CliRunner.h"
#include "ServiceClient.h"
#include "ServiceProcess.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QSet>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace {

// The exact set of keys in each listed line, whatever its kind. The order here is for reading
// only, so comparisons go through sorted().
const QStringList listKeys{
    "kind",          "id",          "mainText",         "subText",      "mainTime",
    "sortTimestamp", "badgeString", "badgeUnimportant", "thumbnailUrl", "thumbnailText",
    "messageId"};

QStringList keysOf(const QJsonObject &line) {
    QStringList keys = line.keys();
    keys.sort();
    return keys;
}

QStringList sorted(QStringList keys) {
    keys.sort();
    return keys;
}

// One service with the demo team for the whole suite would be quicker, but each test case runs in
// a process of its own; the service starts in well under a second.
class TavunaCliTest : public ::testing::Test {
protected:
    void SetUp() override {
        service =
            std::make_unique<ServiceProcess>(std::vector<std::string>{"--seed", "demo", "--poll-hold", "3"});
        // Tests use the demo users 0 and 1. A failed assertion in SetUp() keeps the test body from
        // running.
        ASSERT_GE(service->demoLogins().size(), 2u);
    }

    // The index counts from 0, and at() throws for a user that does not exist. The runner refers
    // to the fixture's service, so it must not outlive the test.
    CliRunner as(std::size_t demoUser) const {
        const auto &login = service->demoLogins().at(demoUser);
        return CliRunner(*service, QString::fromStdString(login.username),
                         QString::fromStdString(login.password));
    }

    // The id of the direct chat of the first two demo users, as the first one sees it.
    qint64 directChatOfFirstTwo() {
        // The login command serves as a lookup here: its single line holds the user's id and
        // display name.
        const auto bob = as(1).run({QStringLiteral("login")});
        EXPECT_EQ(bob.exitCode, 0) << bob.errors.toStdString();
        // With no output, value(0) gives an empty object and the id becomes 0, so a failed login
        // does not crash the lookup.
        const qint64 bobId = bob.lines.value(0).value(QStringLiteral("id")).toInteger();
        const auto chats = as(0).run({QStringLiteral("chats")});
        for (const QJsonObject &chat : chats.lines) {
            // A direct chat is named after the other member.
            if (chat.value(QStringLiteral("mainText")).toString() ==
                bob.lines.value(0).value("mainText").toString())
                return chat.value(QStringLiteral("id")).toInteger();
        }
        // A function that returns a value cannot use ASSERT macros, so the failure is recorded and
        // 0 tells the caller that there is no chat.
        ADD_FAILURE() << "no direct chat with user " << bobId;
        return 0;
    }

    std::unique_ptr<ServiceProcess> service;
};

TEST_F(TavunaCliTest, LoginPrintsTheOwnUserAsOneLine) {
    const auto result = as(0).run({QStringLiteral("login")});

    ASSERT_EQ(result.exitCode, 0) << result.errors.toStdString();
    ASSERT_EQ(result.lines.size(), 1);
    // Compares the whole set, so a key that is missing and a key that is new both fail.
    EXPECT_EQ(keysOf(result.lines[0]), sorted(listKeys));
    EXPECT_EQ(result.lines[0].value(QStringLiteral("kind")), QStringLiteral("user"));
    EXPECT_GT(result.lines[0].value(QStringLiteral("id")).toInteger(), 0);
    EXPECT_FALSE(result.lines[0].value(QStringLiteral("mainText")).toString().isEmpty());
    // Log lines go to standard error only, and never carry the password. Nothing else is there:
    // no warning from the end of the process either (its TLS connections close before Qt's TLS
    // backend goes).
    EXPECT_EQ(result.errors.trimmed().toStdString(), "api call: /login");
    // Looks for the password in the raw bytes, independent of the exact log text expected above.
    EXPECT_FALSE(result.errors.contains(QByteArray::fromStdString(service->demoLogins()[0].password)));
}

TEST_F(TavunaCliTest, ChatsComeInTheServiceOrderWithNamesLatestContentAndBadges) {
    const auto result = as(0).run({QStringLiteral("chats")});
    ASSERT_EQ(result.exitCode, 0) << result.errors.toStdString();
    ASSERT_FALSE(result.lines.isEmpty());

    // Starts at the largest value so that the first chat passes. Equal timestamps are allowed: 90,
    // 70, 70 passes, while 70, 90 fails.
    qint64 previousSort = std::numeric_limits<qint64>::max();
    int withBadge = 0;
    QSet<qint64> ids;
    for (const QJsonObject &chat : result.lines) {
        EXPECT_EQ(keysOf(chat), sorted(listKeys));
        EXPECT_EQ(chat.value(QStringLiteral("kind")), QStringLiteral("chat"));
        EXPECT_FALSE(chat.value(QStringLiteral("mainText")).toString().isEmpty());
        EXPECT_TRUE(chat.value(QStringLiteral("subText")).isString());
        const qint64 sort = chat.value(QStringLiteral("sortTimestamp")).toInteger();
        EXPECT_LE(sort, previousSort) << "newest first";
        previousSort = sort;
        ids.insert(chat.value(QStringLiteral("id")).toInteger());
        // The key is present in every line, so only a string value counts as a badge.
        if (chat.value(QStringLiteral("badgeString")).isString())
            ++withBadge;
    }
    // The set drops duplicates, so equal sizes mean that no chat is listed twice.
    EXPECT_EQ(ids.size(), result.lines.size());
    EXPECT_GT(withBadge, 0) << "the demo user has unread chats";
    // The demo's first user has two unread messages in the named group "Product Team".
    const auto productTeam =
        std::find_if(result.lines.begin(), result.lines.end(), [](const QJsonObject &chat) {
            return chat.value(QStringLiteral("mainText")) == QStringLiteral("Product Team");
        });
    ASSERT_NE(productTeam, result.lines.end());
    EXPECT_EQ(productTeam->value(QStringLiteral("badgeString")), QStringLiteral("2"));
    EXPECT_EQ(productTeam->value(QStringLiteral("badgeUnimportant")), false);
    EXPECT_FALSE(productTeam->value(QStringLiteral("subText")).toString().isEmpty());
}

TEST_F(TavunaCliTest, EventsAndNotificationsAreListedWithTheirKind) {
    // Both commands share the line format and differ in the kind. The command name is added to the
    // failure messages, since the loop runs them in one test.
    for (const auto &[command, kind] :
         {std::pair{"events", "event"}, std::pair{"notifications", "notification"}}) {
        const auto result = as(0).run({QString::fromLatin1(command)});
        ASSERT_EQ(result.exitCode, 0) << command << ": " << result.errors.toStdString();
        ASSERT_FALSE(result.lines.isEmpty()) << command;
        for (const QJsonObject &line : result.lines) {
            EXPECT_EQ(keysOf(line), sorted(listKeys));
            EXPECT_EQ(line.value(QStringLiteral("kind")), QString::fromLatin1(kind));
        }
    }
}

TEST_F(TavunaCliTest, SentMessageIsPrintedAndListedNewestFirst) {
    const qint64 chatId = directChatOfFirstTwo();
    ASSERT_GT(chatId, 0);
    const QString chat = QString::number(chatId);

    const auto sent = as(0).run({QStringLiteral("send"), chat, QStringLiteral("Shall we meet at 3?")});
    ASSERT_EQ(sent.exitCode, 0) << sent.errors.toStdString();
    ASSERT_EQ(sent.lines.size(), 1);
    EXPECT_EQ(sent.lines[0].value(QStringLiteral("kind")), QStringLiteral("message"));
    EXPECT_EQ(sent.lines[0].value(QStringLiteral("mainText")), QStringLiteral("Shall we meet at 3?"));
    const qint64 messageId = sent.lines[0].value(QStringLiteral("id")).toInteger();

    // The other member reads the chat in a separate process, which shows that the service stored
    // the message and did not merely echo it to the sender.
    const auto messages = as(1).run({QStringLiteral("messages"), chat});
    ASSERT_EQ(messages.exitCode, 0) << messages.errors.toStdString();
    ASSERT_FALSE(messages.lines.isEmpty());
    EXPECT_EQ(messages.lines[0].value(QStringLiteral("id")).toInteger(), messageId);
    EXPECT_EQ(messages.lines[0].value(QStringLiteral("messageId")).toInteger(), messageId);
}

TEST_F(TavunaCliTest, SendCarriesQuoteAndFile) {
    const qint64 chatId = directChatOfFirstTwo();
    const QString chat = QString::number(chatId);
    // The second user writes the message to be quoted, so the first user's reply quotes somebody
    // else.
    const auto first = as(1).run({QStringLiteral("send"), chat, QStringLiteral("The plan")});
    ASSERT_EQ(first.exitCode, 0) << first.errors.toStdString();
    const QString quoted = QString::number(first.lines.value(0).value(QStringLiteral("id")).toInteger());

    // Deletes itself at the end of the test, so the file still exists while the client process
    // reads it.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("notes.txt"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("agenda");
    // Closing flushes the buffer; otherwise the client could find an empty file.
    file.close();
    const auto reply = as(0).run({QStringLiteral("send"), chat, QString(), QStringLiteral("--quote"), quoted,
                                  QStringLiteral("--file"), path});
    ASSERT_EQ(reply.exitCode, 0) << reply.errors.toStdString();
    ASSERT_EQ(reply.lines.size(), 1);
    // A message of a file alone shows the clip and the file name.
    EXPECT_EQ(reply.lines[0].value(QStringLiteral("mainText")), QStringLiteral("📎 notes.txt"))
        << reply.output.toStdString();
}

// A client killed while the service holds its message: the service stays up, stores the message
// at most once and loses none of the others, and the next client sends and reads as before.
TEST(TavunaCliFaultTest, AClientKilledMidSendLosesNothingStored) {
    // Not a fixture test, because the service needs the extra option that enables the fault hook
    // used below.
    ServiceProcess service({"--seed", "demo", "--test-hooks"});
    const auto &alice = service.demoLogins().at(0);
    const CliRunner client(service, QString::fromStdString(alice.username),
                           QString::fromStdString(alice.password));
    // Any chat will do, so the first one listed is taken.
    const QString chat = QString::number(
        client.run({QStringLiteral("chats")}).lines.value(0).value(QStringLiteral("id")).toInteger());
    const auto idsOf = [](const QList<QJsonObject> &lines) {
        QList<qint64> ids;
        for (const QJsonObject &line : lines)
            ids.append(line.value(QStringLiteral("id")).toInteger());
        return ids;
    };
    const auto textsOf = [](const QList<QJsonObject> &lines) {
        QStringList texts;
        for (const QJsonObject &line : lines)
            texts.append(line.value(QStringLiteral("mainText")).toString());
        return texts;
    };
    // Read before the delay is set, because this command concerns the same conversation. The ids
    // are newest first and serve as the reference for what must survive.
    const QList<qint64> before = idsOf(client.run({QStringLiteral("messages"), chat}).lines);
    ASSERT_FALSE(before.isEmpty());

    ServiceClient hooks(service);
    // Delays calls to this conversation's messages by 3000 ms, which opens a window in which the
    // client can be killed while its call is pending.
    ASSERT_EQ(hooks
                  .hook("fault", {{"kind", "delay"},
                                  {"ms", "3000"},
                                  {"path", "/v3/conversations/" + chat.toStdString() + "/messages"}})
                  .code(),
              0);
    // Uses its own QProcess because run() would wait for the end, and this process has to be
    // killed on the way.
    QProcess sending;
    client.prepare(sending);
    sending.setArguments(client.arguments({QStringLiteral("send"), chat, QStringLiteral("Half way there")}));
    sending.start();
    ASSERT_TRUE(sending.waitForStarted());
    QTest::qWait(1500); // signed in, the message held by the service
    sending.kill();
    ASSERT_TRUE(sending.waitForFinished());
    // The two waits make 4000 ms from the start, which outlasts the 3000 ms delay if the call
    // reached the service within the first 1000 ms.
    QTest::qWait(2500); // the held call runs out

    const auto afterwards = client.run({QStringLiteral("messages"), chat});
    ASSERT_EQ(afterwards.exitCode, 0) << afterwards.errors.toStdString();
    // Both outcomes are allowed: the killed message may be stored or lost, but not stored twice.
    EXPECT_LE(textsOf(afterwards.lines).count(QStringLiteral("Half way there")), 1);
    // Drops ids that are new since the first read. With a page of 20, ids 20 to 1 before and 21 to
    // 2 afterwards leave 20 to 2: 19 entries, which is before.size() - 1.
    QList<qint64> kept = idsOf(afterwards.lines);
    kept.removeIf([&](qint64 id) { return !before.contains(id); });
    // A stored copy of the killed message may push the oldest of the page off it.
    EXPECT_GE(kept.size(), before.size() - 1);
    // The surviving ids must be the newest ones in unchanged order, so a gap in the middle fails
    // even when the count is right.
    EXPECT_EQ(kept, before.mid(0, kept.size()));

    const auto sent = client.run({QStringLiteral("send"), chat, QStringLiteral("Back again")});
    ASSERT_EQ(sent.exitCode, 0) << sent.errors.toStdString();
    const QStringList texts = textsOf(client.run({QStringLiteral("messages"), chat}).lines);
    // First place shows that the new message is the newest, and the count below shows that it was
    // stored once.
    EXPECT_EQ(texts.value(0), QStringLiteral("Back again"));
    EXPECT_EQ(texts.count(QStringLiteral("Back again")), 1);
}

TEST_F(TavunaCliTest, UsersSearchPrintsUsers) {
    const QString bobName = as(1).run({QStringLiteral("login")}).lines.value(0).value("mainText").toString();
    // Searches by the first word of the name, so "Ann Lee" is looked up as "Ann".
    const auto result = as(0).run({QStringLiteral("users"), bobName.section(QLatin1Char(' '), 0, 0)});

    ASSERT_EQ(result.exitCode, 0) << result.errors.toStdString();
    ASSERT_FALSE(result.lines.isEmpty());
    // Others may share that word, so the user has to be among the results, not the only one.
    EXPECT_TRUE(std::any_of(result.lines.begin(), result.lines.end(), [&](const QJsonObject &user) {
        return user.value(QStringLiteral("kind")) == QStringLiteral("user") &&
               user.value(QStringLiteral("mainText")) == bobName;
    }));
}

TEST_F(TavunaCliTest, WatchPrintsALineWithinAPollCycleAfterAnotherUserPosts) {
    const qint64 chatId = directChatOfFirstTwo();
    // The process stays open while another user posts, so it is driven here and not through run().
    QProcess watch;
    const CliRunner alice = as(0);
    alice.prepare(watch);
    watch.setArguments(
        alice.arguments({QStringLiteral("watch"), QStringLiteral("--seconds"), QStringLiteral("40")}));
    watch.start();
    QByteArray errors;
    // The message must not be sent before the watcher has started its updates, or the test would
    // not show that a running watch picks it up. Waiting with qWaitFor keeps the event loop going.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            // Each read empties the buffer, so the pieces are collected; the marker may arrive
            // split over two reads.
            errors += watch.readAllStandardError();
            return errors.contains("started updates");
        },
        30000))
        << errors.toStdString();

    const auto sent =
        as(1).run({QStringLiteral("send"), QString::number(chatId), QStringLiteral("Ping from Bob")});
    ASSERT_EQ(sent.exitCode, 0) << sent.errors.toStdString();
    QElapsedTimer sinceSent;
    sinceSent.start();

    QByteArray output;
    // The next tick comes within 5 s; give the poll and the incremental fetch as long again.
    const bool printed = QTest::qWaitFor(
        [&] {
            output += watch.readAllStandardOutput();
            // A newline marks a complete line, so parsing never starts on half an object.
            return output.contains('\n');
        },
        10000);
    // The watch would go on for its 40 seconds, so it is stopped as soon as the outcome is known.
    // Its exit code says nothing after that and is not checked.
    watch.kill();
    watch.waitForFinished();
    // Checked only after the process has ended, so that the failure message holds all of its log.
    ASSERT_TRUE(printed) << (errors + watch.readAllStandardError()).toStdString();

    const auto lines = CliRunner::parseLines(output);
    // One message gives exactly one line.
    ASSERT_EQ(lines.size(), 1) << output.toStdString();
    // A watch line has three keys of its own and not the listKeys of the listing commands.
    EXPECT_EQ(sorted(lines[0].keys()), sorted({"kind", "title", "body"}));
    EXPECT_EQ(lines[0].value(QStringLiteral("kind")), QStringLiteral("message"));
    EXPECT_TRUE(lines[0].value(QStringLiteral("body")).toString().contains(QStringLiteral("Ping from Bob")))
        << output.toStdString();
}

TEST_F(TavunaCliTest, SetOverridesASettingForTheRun) {
    const auto grouped = as(0).run({QStringLiteral("notifications")});
    // The same user and command in a second process, so the setting is the only difference between
    // the two runs.
    const auto ungrouped = as(0).run({QStringLiteral("notifications")},
                                     {QStringLiteral("--set"), QStringLiteral("groupNotifications=0")});

    ASSERT_EQ(grouped.exitCode, 0) << grouped.errors.toStdString();
    ASSERT_EQ(ungrouped.exitCode, 0) << ungrouped.errors.toStdString();
    // The demo feed has threads of several unread answers, which group into one row each.
    EXPECT_LT(grouped.lines.size(), ungrouped.lines.size());
}

TEST_F(TavunaCliTest, PersistsNothing) {
    QTemporaryDir home;
    // Not const, because setEnvironment() changes the runner. The variables below apply to this
    // runner alone.
    CliRunner alice = as(0);
    for (const char *variable :
         {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"})
        alice.setEnvironment(QString::fromLatin1(variable), home.path());
    // No session bus: a keychain, if one were asked, could not answer.
    alice.setEnvironment(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
                         QStringLiteral("unix:path=/nonexistent"));

    // The changed setting gives the client something that it could write to disk, which makes the
    // empty directory below meaningful.
    const auto result =
        alice.run({QStringLiteral("chats")}, {QStringLiteral("--set"), QStringLiteral("pnChats=0")});

    ASSERT_EQ(result.exitCode, 0) << result.errors.toStdString();
    // Without QDir::Hidden, entries such as ".config" would be left out and the directory would
    // look empty.
    EXPECT_TRUE(QDir(home.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty())
        << QDir(home.path())
               .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)
               .join(' ')
               .toStdString();
}

TEST_F(TavunaCliTest, WrongPasswordExitsWithThree) {
    // The user name is a real one, so the password is the only thing wrong with the login.
    const CliRunner wrong(*service, QString::fromStdString(service->demoLogins()[0].username),
                          QStringLiteral("not the password"));
    const auto result = wrong.run({QStringLiteral("chats")});

    EXPECT_EQ(result.exitCode, 3);
    EXPECT_TRUE(result.output.isEmpty());
    // The error code appears on standard error, while standard output stays empty for anyone who
    // parses it.
    EXPECT_TRUE(result.errors.contains("1113")) << result.errors.toStdString();
}

TEST_F(TavunaCliTest, UnreachableServiceExitsWithFour) {
    // A port that was free a moment ago refuses the connection.
    QTcpServer probe;
    // No port is given, so the system picks a free one.
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
    // Read before close(), since a server that no longer listens reports port 0.
    const quint16 port = probe.serverPort();
    probe.close();

    QProcess process;
    as(0).prepare(process);
    // Written out by hand because arguments() would insert the address of the running service. The
    // program and the password still come from prepare().
    process.setArguments({QStringLiteral("--service"), QStringLiteral("127.0.0.1:%1").arg(port),
                          QStringLiteral("--ca-cert"), QString::fromStdString(service->caFile()),
                          QStringLiteral("--api-key"), QString::fromStdString(service->apiKey()),
                          QStringLiteral("--user"), QStringLiteral("anyone"), QStringLiteral("chats")});
    process.start();
    ASSERT_TRUE(process.waitForFinished(60000));
    const auto result = CliRunner::resultOf(process);

    EXPECT_EQ(result.exitCode, 4);
    EXPECT_TRUE(result.errors.contains("9998")) << result.errors.toStdString();
}

// One faulty command line. The options go before the command, and the name ends up in the test's
// name.
struct UsageCase {
    const char *name;
    QStringList command;
    QStringList options;
};

// GoogleTest finds this overload by the type's namespace and prints the name in place of the raw
// bytes of the struct.
void PrintTo(const UsageCase &value, std::ostream *out) {
    *out << value.name;
}

// Inherits the fixture's SetUp(), so each case gets a service that would accept a login.
class TavunaCliUsageTest : public TavunaCliTest, public ::testing::WithParamInterface<UsageCase> {};

TEST_P(TavunaCliUsageTest, ExitsWithTwoBeforeLoggingIn) {
    const auto result = as(0).run(GetParam().command, GetParam().options);

    EXPECT_EQ(result.exitCode, 2);
    EXPECT_TRUE(result.output.isEmpty());
    // Each call to the service logs a line with "api call", as the login test shows. Without such
    // a line, the command line was rejected before a call was made.
    EXPECT_FALSE(result.errors.contains("api call")) << result.errors.toStdString();
}

// The case "set_without_value" becomes "--set groupNotifications chats": the option has its
// argument, but that argument lacks "=" and a value. The last lambda names the tests, so names
// must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Usage, TavunaCliUsageTest,
    ::testing::Values(UsageCase{"no_command", {}, {}}, UsageCase{"unknown_command", {"dance"}, {}},
                      UsageCase{"messages_without_chat", {"messages"}, {}},
                      UsageCase{"chat_id_not_a_number", {"messages", "abc"}, {}},
                      UsageCase{"send_without_text", {"send", "4"}, {}},
                      UsageCase{"quote_not_an_id", {"send", "4", "hi", "--quote", "x"}, {}},
                      UsageCase{"watch_seconds_zero", {"watch", "--seconds", "0"}, {}},
                      UsageCase{"set_without_value", {"chats"}, {"--set", "groupNotifications"}},
                      UsageCase{"unknown_option", {"chats"}, {"--colour"}}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
