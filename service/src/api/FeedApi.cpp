/*
 * Serves the signed-in user's notifications, their count and events, and holds the long poll that
 * tells a client when to fetch them again. The list calls work in two modes: a
 * changedLaterThanTimestamp asks for an increment, its absence for a limited list. Records and
 * their JSON views are read in one transaction. The long poll opens no transaction and relies only
 * on the change notifier and the scheduler.
 */
#include "api/FeedApi.h"

#include "api/ChatAccess.h"
#include "api/JsonViews.h"
#include "http/ApiError.h"
#include "http/ApiRouter.h"

#include <algorithm>
#include <chrono>

using nlohmann::json;

namespace {

constexpr int kDefaultLimit = 20;
constexpr int kMaxLimit = 200;

int pageLimit(const ApiCall &call) {
    const int64_t limit = call.optInteger("limit").value_or(kDefaultLimit);
    if (limit < 1) {
        throw ApiError::badRequest("limit must be positive");
    }
    // Larger requests are cut to the maximum without an error, so a client may get fewer rows than
    // it asked for.
    return static_cast<int>(std::min<int64_t>(limit, kMaxLimit));
}

json listNotifications(ServiceContext &context, ApiCall &call) {
    const int64_t userId = ChatAccess::requireOwnPath(call, 1);
    const bool includeTasks = call.flag("includeTasks");
    Transaction tx(context.database);
    NotificationStore store(tx);
    std::vector<NotificationRecord> found;
    if (const auto since = call.optInteger("changedLaterThanTimestamp")) {
        // An increment has no limit: the client does not page through one, so a cap would drop changes.
        found = store.changedSince(userId, includeTasks, call.flag("includeHidden"), *since);
    } else {
        const bool orderByStatus = call.flag("orderByStatus");
        std::optional<NotificationPosition> after;
        if (const auto older = call.optInteger("olderThanTimestamp")) {
            // The position names the last row the client has, by time, id and status. With
            // olderThanTimestamp=1000, olderThanID=7 and statusForOrder=1 it becomes {1000, 7, 1}.
            NotificationPosition position{*older, call.optInteger("olderThanID").value_or(INT64_MAX), 0};
            if (const auto status = call.optInteger("statusForOrder")) {
                // Without a status from the client, the row's stored one is used. The owner check
                // keeps another user's notification from steering this list; if no own row is
                // found, the status stays 0.
                position.status = *status;
            } else if (const auto previous = store.find(position.id);
                       previous && previous->userId == userId) {
                position.status = previous->status;
            }
            after = position;
        }
        found = store.page(userId, includeTasks, orderByStatus, after, pageLimit(call));
    }
    JsonViews views(tx, userId);
    json list = json::array();
    for (const auto &notification : found) {
        list.push_back(views.notification(notification));
    }
    tx.commit();
    return {{"notifications", std::move(list)}};
}

json countNotifications(ServiceContext &context, ApiCall &call) {
    const int64_t userId = ChatAccess::requireOwnPath(call, 1);
    Transaction tx(context.database);
    // An absent status is handed on as empty and not as 0, because 0 is itself a status: unread.
    const int64_t count = NotificationStore(tx).count(userId, call.flag("includeTasks"),
                                                      call.optInteger("status"), call.flag("grouped"));
    tx.commit();
    return {{"count", count}};
}

json listEvents(ServiceContext &context, ApiCall &call) {
    const int64_t userId = ChatAccess::requireOwnPath(call, 1);
    const bool includeDeclined = call.flag("includeDeclined");
    Transaction tx(context.database);
    EventStore store(tx);
    std::vector<EventRecord> found;
    if (const auto since = call.optInteger("changedLaterThanTimestamp")) {
        found = store.changedSince(userId, *since, includeDeclined);
    } else {
        // This branch takes no position, so the limit bounds the list and older pages cannot be
        // asked for. The call's own time decides what is current.
        found = store.current(userId, call.now, includeDeclined, pageLimit(call));
    }
    JsonViews views(tx, userId);
    json list = json::array();
    for (const auto &event : found) {
        list.push_back(views.event(event));
    }
    tx.commit();
    return {{"events", std::move(list)}};
}

// Answers at once without a timestamp or when the user's change time is already above it; otherwise
// waits, holding no thread, for the next change or the end of the hold.
void listen(ServiceContext &context, ApiCall &call, ApiReply reply) {
    const auto since = call.optInteger("lastNotificationTimestamp");
    // The request timestamp is taken when the reply goes out and not when the call came in, since
    // the two can lie a whole hold apart.
    const auto answer = [reply = std::move(reply)](int64_t changeTime) {
        reply({{"lastNotificationChangeTimestamp", changeTime},
               {"requestTimestamp", ServiceContext::currentTime()}});
    };
    // A client without a timestamp gets the present change time, which it can send with its next
    // poll to start waiting.
    if (!since) {
        answer(context.changes.changeTime(call.userId));
        return;
    }
    // The wait may be answered at once, yet an id comes back and the timer below is set all the
    // same. Expiring must therefore cope with an id that is no longer waiting.
    const uint64_t waitId = context.changes.wait(call.userId, *since, answer);
    ChangeNotifier &changes = context.changes;
    // The timer captures the notifier and the id but not the call, so it does not depend on the
    // call still existing when the hold ends. The notifier itself has to outlive the timer.
    context.scheduler.runAfter(std::chrono::seconds(context.options.pollHoldSeconds),
                               [&changes, waitId] { changes.expire(waitId); });
}

} // namespace

void FeedApi::registerRoutes(ApiRouter &router) {
    ServiceContext &context = router.context();
    router.get(R"(/users/(\d+)/notifications)", Access::session,
               [&context](ApiCall &call) { return listNotifications(context, call); });
    router.get(R"(/users/(\d+)/notifications/count)", Access::session,
               [&context](ApiCall &call) { return countNotifications(context, call); });
    router.get(R"(/users/(\d+)/events)", Access::session,
               [&context](ApiCall &call) { return listEvents(context, call); });
    // Registered as deferred because the handler may return before there is an answer; the reply
    // is then sent through the callback.
    router.getDeferred("/listen/notifications", Access::session, [&context](ApiCall &call, ApiReply reply) {
        listen(context, call, std::move(reply));
    });
}
