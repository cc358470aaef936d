#include "api/MessageReads.h"

#include "api/BoundedList.h"
#include "api/CappedIncrement.h"
#include "api/ChatAccess.h"
#include "api/JsonViews.h"
#include "core/Limits.h"
#include "http/ApiError.h"
#include "http/ApiRouter.h"

#include <algorithm>

using nlohmann::json;

namespace {

constexpr int kDefaultLimit = 20;
constexpr int kMaxLimit = 200;
// Rows of an increment read under one hold of the database lock; between two batches other calls
// get their turn, and the batch is measured and kept outside the lock.
constexpr int kIncrementBatch = 50;

json usersLastOnline(Transaction &tx, int64_t chatId) {
    json online = json::object();
    for (const auto &user : UserStore(tx).findMany(ChatStore(tx).memberIds(chatId))) {
        online[std::to_string(user.id)] = user.lastOnline > 0 ? json(user.lastOnline) : json(nullptr);
    }
    return online;
}

int pageLimit(const ApiCall &call, int maxLimit) {
    const int64_t limit = call.optInteger("limit").value_or(kDefaultLimit);
    if (limit < 1) {
        throw ApiError::badRequest("limit must be positive");
    }
    return static_cast<int>(std::min<int64_t>(limit, maxLimit));
}

json readPage(ServiceContext &context, ApiCall &call, int64_t chatId) {
    std::optional<PagePosition> before;
    if (const auto older = call.optInteger("olderThanTimestamp")) {
        before = PagePosition{*older, call.optInteger("olderThanID").value_or(INT64_MAX)};
    }
    const int limit = pageLimit(call, kMaxLimit);
    Transaction tx(context.database);
    ChatAccess::requireMember(tx, chatId, call.userId);
    JsonViews views(tx, call.userId);
    // A page cut short by its bytes is still a page: the reader asks for older ones from its last.
    BoundedList list(static_cast<size_t>(limit), Limits::maxAnswerBytes);
    for (const auto &m : MessageStore(tx).page(chatId, before, limit)) {
        if (!list.add(views.message(m, true))) {
            break;
        }
    }
    json answer = {{"messages", std::move(list.items())}};
    if (call.flag("includeUsersLastOnline")) {
        answer["usersLastOnline"] = usersLastOnline(tx, chatId);
    }
    tx.commit();
    return answer;
}

// What changed since the given time or after the given message, in the order of change, up to the
// answer's caps, continuing where a capped answer stopped.
json readIncrement(ServiceContext &context, ApiCall &call, int64_t chatId, int64_t since) {
    const int64_t sinceId = call.optInteger("newerThanID").value_or(0);
    const bool includeReplies = call.flag("includeReplies");
    const bool includeDeleted = call.flag("includeDeleted");
    CappedIncrement increment(Limits::maxIncrementItems, Limits::maxAnswerBytes,
                              CappedIncrement::continuationOf(call.optInteger("continueAfterTimestamp"),
                                                              call.optInteger("continueAfterID")));
    json online;
    while (!increment.done()) {
        std::vector<CappedIncrement::Entry> batch;
        {
            Transaction tx(context.database);
            ChatAccess::requireMember(tx, chatId, call.userId);
            JsonViews views(tx, call.userId);
            for (const auto &m :
                 MessageStore(tx).changes(chatId, since, sinceId, includeReplies, includeDeleted,
                                          increment.after(), kIncrementBatch)) {
                batch.push_back({{m.changedAt, m.id}, m.sent, views.message(m)});
            }
            if (call.flag("includeUsersLastOnline")) {
                online = usersLastOnline(tx, chatId);
            }
            tx.commit();
        }
        increment.take(std::move(batch), static_cast<size_t>(kIncrementBatch));
    }
    json answer;
    increment.finish(answer, "messages");
    if (!online.is_null()) {
        answer["usersLastOnline"] = std::move(online);
    }
    return answer;
}

json listMessages(ServiceContext &context, ApiCall &call) {
    const int64_t chatId = call.pathId(1);
    if (const auto since = call.optInteger("newerThanTimestamp")) {
        return readIncrement(context, call, chatId, *since);
    }
    return readPage(context, call, chatId);
}

// The replies of one message after a given one, oldest first: the rest of what a page shows.
json listReplies(ServiceContext &context, ApiCall &call) {
    const int64_t chatId = call.pathId(1);
    const int64_t messageId = call.pathId(2);
    const int limit = pageLimit(call, Limits::maxRepliesPage);
    Transaction tx(context.database);
    ChatAccess::requireMember(tx, chatId, call.userId);
    MessageStore messages(tx);
    const auto parent = messages.find(messageId);
    if (!parent || parent->chatId != chatId || parent->deleted) {
        throw ApiError::notFound("no such message");
    }
    JsonViews views(tx, call.userId);
    BoundedList list(static_cast<size_t>(limit), Limits::maxAnswerBytes);
    for (const auto &reply : messages.replies(messageId, call.optInteger("afterID").value_or(0), limit)) {
        if (!list.add(views.message(reply))) {
            break;
        }
    }
    tx.commit();
    return {{"replies", std::move(list.items())}};
}

} // namespace

void MessageReads::registerRoutes(ApiRouter &router) {
    ServiceContext &context = router.context();
    // An increment may take many batches to build: it runs on its own pool.
    router.getOnPool(R"(/conversations/(\d+)/messages)",
                     [&context](ApiCall &call) { return listMessages(context, call); },
                     [&context](const ApiCall &call) {
                         return call.has("newerThanTimestamp") ? &context.bulkReads : nullptr;
                     });
    router.get(R"(/conversations/(\d+)/messages/(\d+)/replies)", Access::session,
               [&context](ApiCall &call) { return listReplies(context, call); });
}
