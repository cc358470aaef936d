// Cost of a full fetch on the client's event loop once the answers are in: 2,000 chats, 2,000
// notifications and 500 events parsed into records, stored and ordered. Beside it, the cost of
// reading the same answers as JSON alone, which is the floor of the full fetch.
#include "EntityManagers/ChatManager.h"
#include "EntityManagers/EventManager.h"
#include "EntityManagers/NotificationManager.h"
#include "EntityManagers/UserManager.h"
#include "Net/Response.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <benchmark/benchmark.h>

namespace {

constexpr int chatCount = 2000;
constexpr int notificationCount = 2000;
constexpr int eventCount = 500;
constexpr qint64 now = 1765800000;

QJsonObject user(int id) {
    return {{"id", id},
            {"displayName", QStringLiteral("User Number %1").arg(id)},
            {"imageURL", QStringLiteral("/images/users/%1.png").arg(id)}};
}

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

QByteArray answer(const QString &key, const QJsonArray &entries) {
    const QJsonObject root{{"status", QJsonObject{{"code", 0}}}, {"requestTimestamp", now}, {key, entries}};
    return QJsonDocument(root).toJson(QJsonDocument::Compact);
}

// Direct chats and groups of up to eight members, each with unread messages and a last message.
QByteArray chatsAnswer() {
    QJsonArray chats;
    for (int id = 1; id <= chatCount; ++id) {
        const bool group = id % 3 == 0;
        QJsonArray members{QJsonObject{{"user", user(1)}}};
        for (int member = 0; member < (group ? 7 : 1); ++member)
            members.append(QJsonObject{{"user", user(2 + (id + member) % 300)}});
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

struct Answers {
    QByteArray chats = chatsAnswer();
    QByteArray notifications = notificationsAnswer();
    QByteArray events = eventsAnswer();

    qint64 bytes() const { return chats.size() + notifications.size() + events.size(); }
};

const Answers &answers() {
    static const Answers canned;
    return canned;
}

QJsonArray listOf(const Response &response, const QString &key) {
    return response.getElement(key).value_or(QJsonValue()).toArray();
}

void BM_FullFetchProcessing(benchmark::State &state) {
    const Answers &canned = answers();
    UserManager::defaultManager().parseUser(user(1), true);
    auto &chats = ChatManager::defaultManager();
    auto &notifications = NotificationManager::defaultManager();
    auto &events = EventManager::defaultManager();
    for (auto _ : state) {
        state.PauseTiming();
        chats.clearAll();
        notifications.clearAll();
        events.clearAll();
        const auto newItems = std::make_shared<NotificationItems>();
        state.ResumeTiming();

        const Response chatAnswer = Response::fromBody(canned.chats);
        for (const QJsonValue &chat : listOf(chatAnswer, QStringLiteral("conversations")))
            chats.parseChat(chat.toObject(), newItems);
        chats.updateUnreadChats();
        const Response notificationAnswer = Response::fromBody(canned.notifications);
        for (const QJsonValue &notification : listOf(notificationAnswer, QStringLiteral("notifications")))
            notifications.parseNotification(notification.toObject(), newItems);
        const Response eventAnswer = Response::fromBody(canned.events);
        for (const QJsonValue &event : listOf(eventAnswer, QStringLiteral("events")))
            events.parseEvent(event.toObject(), newItems);
        events.updateUnreadEvents();

        benchmark::DoNotOptimize(chats.updateOrderedEntities().size());
        benchmark::DoNotOptimize(notifications.updateOrderedEntities().size());
        benchmark::DoNotOptimize(events.updateOrderedEntities().size());
    }
    state.counters["chats"] = chats.getItemCount();
    state.counters["notifications"] = notifications.getItemCount();
    state.counters["events"] = events.getItemCount();
    state.SetBytesProcessed(state.iterations() * canned.bytes());
}
BENCHMARK(BM_FullFetchProcessing)->Unit(benchmark::kMillisecond);

void BM_ParseSameJsonAlone(benchmark::State &state) {
    const Answers &canned = answers();
    for (auto _ : state) {
        benchmark::DoNotOptimize(Response::fromBody(canned.chats).errorCode());
        benchmark::DoNotOptimize(Response::fromBody(canned.notifications).errorCode());
        benchmark::DoNotOptimize(Response::fromBody(canned.events).errorCode());
    }
    state.SetBytesProcessed(state.iterations() * canned.bytes());
}
BENCHMARK(BM_ParseSameJsonAlone)->Unit(benchmark::kMillisecond);

} // namespace
