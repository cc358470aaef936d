// Cost of a full fetch once the answers are in: 2,000 chats, 2,000 notifications and 500 events
// read as JSON, made into records, stored and ordered. Measured as the event loop feels it (the
// reading happens on a worker thread) and as all the work of the process, each beside the cost of
// reading the same answers as JSON alone.
#include "EntityManagers/ChatManager.h"
#include "EntityManagers/EventManager.h"
#include "EntityManagers/NotificationManager.h"
#include "EntityManagers/UserManager.h"
#include "Net/Response.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <vector>

namespace {

constexpr int chatCount = 2000;
constexpr int notificationCount = 2000;
constexpr int eventCount = 500;
// A fixed moment instead of the clock, so the answers hold the same bytes on every run and their
// parse times stay comparable.
constexpr qint64 now = 1765800000;

// The same id gives the same fields, so a user who turns up in many chats, notifications and
// events is repeated in full but without contradictions.
QJsonObject user(int id) {
    return {{"id", id},
            {"displayName", QStringLiteral("User Number %1").arg(id)},
            {"imageURL", QStringLiteral("/images/users/%1.png").arg(id)}};
}

// Callers pass ids from 100000 for chats, 200000 for notifications and 300000 for events. With at
// most 2,000 entries of a kind, the ranges do not meet.
QJsonObject message(int id, int senderId, qint64 sent) {
    return {{"id", id},
            {"text", QStringLiteral("Message %1: see you at ten, and bring the slides please").arg(id)},
            {"subject", ""},
            {"status", "new"},
            {"sentTimestamp", sent},
            {"senderID", senderId},
            {"replyToID", 0},
            {"attachments", QJsonArray()}};
}

// Wraps the entries in the common envelope. The key must be the one storeAll() later gives to
// listOf(), or the list would be read as empty.
QByteArray answer(const QString &key, const QJsonArray &entries) {
    const QJsonObject root{{"status", QJsonObject{{"code", 0}}}, {"requestTimestamp", now}, {key, entries}};
    return QJsonDocument(root).toJson(QJsonDocument::Compact);
}

// Direct chats and groups of up to eight members, each with unread messages and a last message.
QByteArray chatsAnswer() {
    QJsonArray chats;
    for (int id = 1; id <= chatCount; ++id) {
        // Every third chat is a group. Chat 3 gets user 1 and users 5 to 11, eight in all; chat 4
        // gets user 1 and user 6. The modulus of 300 keeps the other members within ids 2 to 301,
        // and seven consecutive values never repeat a member within one chat.
        const bool group = id % 3 == 0;
        QJsonArray members{QJsonObject{{"user", user(1)}}};
        for (int member = 0; member < (group ? 7 : 1); ++member)
            members.append(QJsonObject{{"user", user(2 + (id + member) % 300)}});
        // Chat 1 is the newest and each further one is 37 seconds older, so no two chats share a
        // sort time. The sender of the last message, 2 + id % 300, is the first of the other
        // members added above.
        const qint64 sent = now - id * 37;
        chats.append(QJsonObject{
            {"id", id},
            {"type", group ? 2 : 1},
            {"name", group && id % 2 ? QJsonValue(QStringLiteral("Group %1").arg(id)) : QJsonValue()},
            {"imageURL", QJsonValue()},
            {"unreadNotificationsCount", id % 5},
            {"silentNotificationsCount", id % 7 == 0 ? 3 : 0},
            {"notificationStatus", 1},
            {"members", members},
            {"lastMessage", message(100000 + id, 2 + id % 300, sent)},
            {"lastMessageTimestamp", sent},
            {"chatSortTimestamp", sent}});
    }
    return answer(QStringLiteral("conversations"), chats);
}

QByteArray notificationsAnswer() {
    QJsonArray notifications;
    for (int id = 1; id <= notificationCount; ++id) {
        // Times fall by 53 seconds per id, so the order is free of ties. The creator is also the
        // sender of the embedded message, while the small moduli below make many notifications
        // share their reference ids.
        const qint64 created = now - id * 53;
        notifications.append(QJsonObject{{"id", id},
                                         {"status", id % 4 == 0 ? 1 : 0},
                                         {"creationTimestamp", created},
                                         {"creator", user(2 + id % 300)},
                                         {"type", 7},
                                         {"refObjectID", id % 40},
                                         {"listenerMessageID", 7000 + id % 90},
                                         {"message", message(200000 + id, 2 + id % 300, created)}});
    }
    return answer(QStringLiteral("notifications"), notifications);
}

QByteArray eventsAnswer() {
    QJsonArray events;
    for (int id = 1; id <= eventCount; ++id) {
        // Events lie ahead of now, one per hour and half an hour long, so they never overlap:
        // event 1 runs from now + 3600 to now + 5400.
        const qint64 start = now + id * 3600;
        events.append(QJsonObject{{"id", id},
                                  {"title", QStringLiteral("Meeting %1").arg(id)},
                                  {"description", "Agenda to follow"},
                                  {"location", QStringLiteral("Room %1").arg(id % 20)},
                                  {"startTimestamp", start},
                                  {"endTimestamp", start + 1800},
                                  {"creator", user(2 + id % 300)},
                                  {"message", message(300000 + id, 2 + id % 300, now - id)},
                                  {"isAllDayEvent", false},
                                  {"userStatus", id % 3}});
    }
    return answer(QStringLiteral("events"), events);
}

// The member initializers build the three texts when an object is constructed, which is costly;
// answers() therefore keeps a single one.
struct Answers {
    QByteArray chats = chatsAnswer();
    QByteArray notifications = notificationsAnswer();
    QByteArray events = eventsAnswer();

    qint64 bytes() const { return chats.size() + notifications.size() + events.size(); }
};

const Answers &answers() {
    // Built on the first call and reused for the rest of the process. Whoever calls first pays for
    // the building, so a timed section should not be the first.
    static const Answers canned;
    return canned;
}

// A missing key, or a value that is not an array, gives an empty array, so the stores would then
// simply receive no entries.
QJsonArray listOf(const Response &response, const QString &key) {
    return response.getElement(key).value_or(QJsonValue()).toArray();
}

// Constructing one is the reading itself: each initializer turns one body into a Response. Where
// the object is created decides whether the parsing falls inside the measured time.
struct ReadAnswers {
    Response chats = Response::fromBody(answers().chats);
    Response notifications = Response::fromBody(answers().notifications);
    Response events = Response::fromBody(answers().events);
};

using Clock = std::chrono::steady_clock;

double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The bare reading of the three answers, median of a few runs: the yardstick of the ratios.
double parseMilliseconds() {
    std::vector<double> runs;
    for (int run = 0; run < 7; ++run) {
        const Clock::time_point start = Clock::now();
        // The temporary dies at the end of this statement, so freeing the parsed answers is timed
        // as well as reading them.
        benchmark::DoNotOptimize(ReadAnswers().chats.errorCode());
        runs.push_back(millisecondsSince(start));
    }
    // The fourth of seven sorted runs is taken. A single slow run, such as a first one that also
    // has to build the canned answers, ends up last and does not move the result.
    std::sort(runs.begin(), runs.end());
    return runs[runs.size() / 2];
}

// The stores' own steps once the answers are read, as each fetch does them.
void storeAll(const ReadAnswers &read, const NotificationItemsPtr &newItems) {
    // One newItems object is handed to all three stores, in this order, so they share it within a
    // fetch.
    ChatManager::defaultManager().storeChats(listOf(read.chats, QStringLiteral("conversations")), newItems);
    NotificationManager::defaultManager().storeNotifications(
        listOf(read.notifications, QStringLiteral("notifications")), newItems);
    EventManager::defaultManager().storeEvents(listOf(read.events, QStringLiteral("events")), newItems);
    // Ordering is part of the measured work, so it is asked for here explicitly; using the sizes
    // keeps the compiler from dropping the calls.
    benchmark::DoNotOptimize(ChatManager::defaultManager().updateOrderedEntities().size());
    benchmark::DoNotOptimize(NotificationManager::defaultManager().updateOrderedEntities().size());
    benchmark::DoNotOptimize(EventManager::defaultManager().updateOrderedEntities().size());
}

// Run before each measured round, so that a round does not start from the chats, notifications and
// events of the one before. UserManager is not cleared here.
void clearStores() {
    ChatManager::defaultManager().clearAll();
    NotificationManager::defaultManager().clearAll();
    EventManager::defaultManager().clearAll();
}

// Called after the loop, so the counts describe what the last round left in the stores. The byte
// rate counts all three answers once per iteration.
void reportCounts(benchmark::State &state) {
    state.counters["chats"] = ChatManager::defaultManager().getItemCount();
    state.counters["notifications"] = NotificationManager::defaultManager().getItemCount();
    state.counters["events"] = EventManager::defaultManager().getItemCount();
    state.SetBytesProcessed(state.iterations() * answers().bytes());
}

// What a full fetch costs the event loop: the answers are read on a worker thread (see Request),
// so the loop runs the stores' steps only. "vs_parse" is that time over the bare reading.
void BM_FullFetchOnEventLoop(benchmark::State &state) {
    UserManager::defaultManager().parseUser(user(1), true);
    const double parse = parseMilliseconds();
    // Read once, before the loop: the rounds share this object and the measured time holds no
    // parsing.
    const ReadAnswers read;
    // The sum is kept by hand, in milliseconds, because the ratio below needs it inside the
    // benchmark, beside the library's own timing.
    double total = 0;
    for (auto _ : state) {
        state.PauseTiming();
        clearStores();
        const auto newItems = std::make_shared<NotificationItems>();
        state.ResumeTiming();
        const Clock::time_point start = Clock::now();
        storeAll(read, newItems);
        total += millisecondsSince(start);
    }
    reportCounts(state);
    state.counters["parse_ms"] = parse;
    // Mean time of a round over the parse median: a mean of 30 ms against a parse of 20 ms reports
    // 1.5.
    state.counters["vs_parse"] = total / double(state.iterations()) / parse;
}
BENCHMARK(BM_FullFetchOnEventLoop)->Unit(benchmark::kMillisecond);

// Everything the process does for a full fetch, on whichever thread: reading and storing.
void BM_FullFetchAllWork(benchmark::State &state) {
    UserManager::defaultManager().parseUser(user(1), true);
    const double parse = parseMilliseconds();
    double total = 0;
    for (auto _ : state) {
        state.PauseTiming();
        clearStores();
        const auto newItems = std::make_shared<NotificationItems>();
        state.ResumeTiming();
        const Clock::time_point start = Clock::now();
        // The answers are parsed anew within the timed span and freed at the end of the statement,
        // so both count, unlike in BM_FullFetchOnEventLoop.
        storeAll(ReadAnswers(), newItems);
        total += millisecondsSince(start);
    }
    reportCounts(state);
    state.counters["parse_ms"] = parse;
    state.counters["vs_parse"] = total / double(state.iterations()) / parse;
}
BENCHMARK(BM_FullFetchAllWork)->Unit(benchmark::kMillisecond);

void BM_ParseSameJsonAlone(benchmark::State &state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(ReadAnswers().chats.errorCode());
    // Uses the same byte total as reportCounts(), so the rates of the three benchmarks can be set
    // side by side.
    state.SetBytesProcessed(state.iterations() * answers().bytes());
}
BENCHMARK(BM_ParseSameJsonAlone)->Unit(benchmark::kMillisecond);

} // namespace
