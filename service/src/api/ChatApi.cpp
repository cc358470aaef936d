/*
 * Serves the chat list and the signed-in user's own settings on it. A list call takes one of two
 * paths: with newerThanTimestamp it collects changes through CappedIncrement, one transaction for
 * each batch; otherwise it reads a single page in one transaction. Chats are rendered by JsonViews
 * for the signed-in user, inside the transaction that looked them up. The calls that write,
 * marking read and muting, commit first and then raise the change time of that user alone.
 */
#include "api/ChatApi.h"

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
// Chats of an increment read under one hold of the database lock.
constexpr int kIncrementBatch = 50;

std::vector<int64_t> chatTypes(const ApiCall &call) {
    const auto text = call.text("typeIn");
    // An absent and an empty typeIn both mean groups and direct chats.
    if (!text || text->empty()) {
        return {chatTypeGroup, chatTypeDirect};
    }
    std::vector<int64_t> types;
    size_t start = 0;
    // The "<=" lets the piece after a trailing comma be looked at too: "1," gives "1" and then an
    // empty piece, which also goes through parseInteger. For "1,2" start runs 0, 2, 4 and the loop
    // ends past the size of 3.
    while (start <= text->size()) {
        size_t end = text->find(',', start);
        if (end == std::string::npos) {
            end = text->size();
        }
        const auto type = parseInteger(text->substr(start, end - start));
        if (!type) {
            throw ApiError::badRequest("typeIn must be a comma-separated list of integers");
        }
        types.push_back(*type);
        start = end + 1;
    }
    return types;
}

int pageLimit(const ApiCall &call) {
    const auto limit = call.optInteger("limit").value_or(kDefaultLimit);
    if (limit < 1) {
        throw ApiError::badRequest("limit must be positive");
    }
    // The cap is applied in 64 bits before the cast, so a huge limit cannot overflow the int: 500
    // becomes 200, an absent limit 20, and 0 was refused above.
    return static_cast<int>(std::min<int64_t>(limit, kMaxLimit));
}

// Chats changed since the given time, in the order of change, up to the answer's caps,
// continuing where a capped answer stopped.
json readChatIncrement(ServiceContext &context, ApiCall &call, int64_t userId,
                       const std::vector<int64_t> &types, int64_t since) {
    const bool includeNotificationChange = call.flag("includeNotificationChange");
    CappedIncrement increment(Limits::maxIncrementItems, Limits::maxAnswerBytes,
                              CappedIncrement::continuationOf(call.optInteger("continueAfterTimestamp"),
                                                              call.optInteger("continueAfterID")));
    // Each round continues after the last change taken. A batch shorter than 50 ends the loop: 120
    // changes are read as 50, 50 and 20. Exactly 50 changes need a second, empty read to learn
    // that nothing follows, unless the answer is full before that.
    while (!increment.done()) {
        std::vector<CappedIncrement::Entry> batch;
        {
            Transaction tx(context.database);
            JsonViews views(tx, userId);
            for (const ChatChange &chat : ChatStore(tx).changes(
                     userId, types, since, includeNotificationChange, increment.after(), kIncrementBatch)) {
                // The position holds the order of change, from which the next batch continues;
                // sortTime only orders the finished answer.
                batch.push_back({{chat.changedAt, chat.id}, chat.sortTime, views.chat(chat.id)});
            }
            tx.commit();
        }
        increment.take(std::move(batch), static_cast<size_t>(kIncrementBatch));
    }
    json answer;
    increment.finish(answer, "conversations");
    return answer;
}

json listChats(ServiceContext &context, ApiCall &call) {
    const int64_t userId = ChatAccess::requireOwnPath(call, 1);
    const auto types = chatTypes(call);
    // When both are sent, newerThanTimestamp wins, and olderThanTimestamp, olderThanID and limit
    // are not read.
    if (const auto since = call.optInteger("newerThanTimestamp")) {
        return readChatIncrement(context, call, userId, types, *since);
    }
    std::optional<PagePosition> after;
    if (const auto older = call.optInteger("olderThanTimestamp")) {
        // Without olderThanID the position takes the largest id, so no id at the same timestamp
        // ranks above it.
        after = PagePosition{*older, call.optInteger("olderThanID").value_or(INT64_MAX)};
    }
    Transaction tx(context.database);
    const std::vector<int64_t> ids = ChatStore(tx).page(userId, types, after, pageLimit(call));
    JsonViews views(tx, userId);
    json list = json::array();
    for (const int64_t id : ids) {
        list.push_back(views.chat(id));
    }
    tx.commit();
    return {{"conversations", std::move(list)}};
}

json markRead(ServiceContext &context, ApiCall &call) {
    const int64_t chatId = call.integer("conversationID");
    {
        Transaction tx(context.database);
        ChatAccess::requireMember(tx, chatId, call.userId);
        ChatStore(tx).markRead(chatId, call.userId, call.now);
        tx.commit();
    }
    // Reached only after the commit: a caller who is not a member has already left by the
    // exception, with no change time raised.
    context.changes.touch({call.userId}, call.now);
    return json::object();
}

json checkDirect(ServiceContext &context, ApiCall &call) {
    const auto ids = call.indexedIds("userIDs");
    if (call.optInteger("type").value_or(chatTypeDirect) != chatTypeDirect || ids.size() != 1) {
        throw ApiError::badRequest("a direct conversation is checked with type 2 and one user");
    }
    Transaction tx(context.database);
    json answer = json::object();
    // No chat between the two is not an error: the answer is then an object without
    // "conversation".
    if (const auto chatId = ChatStore(tx).findDirect(call.userId, ids.front())) {
        answer["conversation"] = JsonViews(tx, call.userId).chat(*chatId);
    }
    tx.commit();
    return answer;
}

json setMuted(ServiceContext &context, ApiCall &call) {
    const int64_t chatId = call.pathId(1);
    if (call.integer("userID") != call.userId) {
        throw ApiError::forbidden("only the signed-in user's own setting can be changed");
    }
    Transaction tx(context.database);
    ChatAccess::requireMember(tx, chatId, call.userId);
    ChatStore(tx).setMuted(chatId, call.userId, call.flag("silent"), call.now);
    // Rendered after the write and in the same transaction, so the answer shows the new setting.
    json chat = JsonViews(tx, call.userId).chat(chatId);
    tx.commit();
    context.changes.touch({call.userId}, call.now);
    return {{"conversation", std::move(chat)}};
}

} // namespace

void ChatApi::registerRoutes(ApiRouter &router) {
    ServiceContext &context = router.context();
    // An increment may take many batches to build: it runs on its own pool.
    router.getOnPool(R"(/users/(\d+)/conversations)",
                     [&context](ApiCall &call) { return listChats(context, call); },
                     [&context](const ApiCall &call) {
                         // listChats takes the increment path on this same parameter, so the two
                         // tests must change together.
                         return call.has("newerThanTimestamp") ? &context.bulkReads : nullptr;
                     });
    router.post("/notifications", Access::session,
                [&context](ApiCall &call) { return markRead(context, call); });
    router.get("/conversations/check", Access::session,
               [&context](ApiCall &call) { return checkDirect(context, call); });
    router.post(R"(/conversations/(\d+)/userNotifications)", Access::session,
                [&context](ApiCall &call) { return setMuted(context, call); });
}
