/*
 * Lets a test change the service from outside through POST calls below "/_test/": arm or clear
 * faults, expire sessions, delete records, and create posts, messages or events. The handlers that
 * change stored data do so inside one Transaction and commit it; where users are concerned, they
 * then pass their ids to context.changes.touch. Input that fails a check is thrown as
 * ApiError::badRequest, which the router turns into an error answer. The handlers return plain
 * JSON, and the registration at the end wraps each one into a route.
 */
#include "hooks/TestHookRoutes.h"

#include "api/FeedWriter.h"
#include "core/ServiceContext.h"
#include "hooks/TestHooks.h"
#include "http/ApiCall.h"
#include "http/ApiError.h"
#include "http/ApiRouter.h"
#include "storage/ChatStore.h"
#include "storage/MessageStore.h"
#include "storage/UserStore.h"

#include <functional>

using nlohmann::json;

namespace {

using HookHandler = std::function<json(ServiceContext &, ApiCall &)>;

// Hooks that make many records at once stop here.
constexpr int64_t kMaxBatch = 50'000;

// A missing count means 1; 0 and 50001 are both refused. Callers ask for it before they open their
// transaction, so a bad count never touches the database.
int64_t batchCount(const ApiCall &call) {
    const int64_t count = call.optInteger("count").value_or(1);
    if (count < 1 || count > kMaxBatch) {
        throw ApiError::badRequest("count must be from 1 to " + std::to_string(kMaxBatch));
    }
    return count;
}

// Only "kind" is required. Without the other parameters the fault hits the next single call below
// "/v3/", with whatever method, and has no delay.
json armFault(ServiceContext &context, ApiCall &call) {
    const auto kind = TestHooks::kindFromName(call.text("kind").value_or(""));
    if (!kind) {
        throw ApiError::badRequest("kind must be delay, drop, malformed-json, non-utf8, oversized, "
                                   "refuse, drop-after, error-after or delay-after");
    }
    Fault fault;
    fault.kind = *kind;
    fault.pathPrefix = call.text("path").value_or("/v3/");
    fault.method = call.text("method").value_or("");
    fault.remaining = static_cast<int>(call.optInteger("count").value_or(1));
    fault.delayMs = static_cast<int>(call.optInteger("ms").value_or(0));
    // TestHooks::take counts down before it tests, so a fault armed with 0 would still spoil one
    // answer; hence the lower bound of 1. The longest delay is ten minutes.
    if (fault.remaining < 1 || fault.delayMs < 0 || fault.delayMs > 600000) {
        throw ApiError::badRequest("count must be positive and ms between 0 and 600000");
    }
    context.hooks.arm(fault);
    return json::object();
}

json clearFaults(ServiceContext &context, ApiCall &) {
    context.hooks.clear();
    return json::object();
}

// The setting stays until the next call of this hook. clearFaults empties the list of faults but
// does not switch the keys back on, so a test that turned them off has to restore them itself.
json honourIdempotencyKeys(ServiceContext &context, ApiCall &call) {
    context.hooks.setHonoursIdempotencyKeys(call.flag("honour"));
    return json::object();
}

json expireSessions(ServiceContext &context, ApiCall &call) {
    Transaction tx(context.database);
    SessionStore(tx).expireAll(call.now);
    tx.commit();
    return json::object();
}

json deleteMessage(ServiceContext &context, ApiCall &call) {
    Transaction tx(context.database);
    // The ids of the users concerned come out of the deletion itself, since the record may no
    // longer tell them afterwards.
    const auto concerned = FeedWriter(tx).deleteMessage(call.integer("id"), call.now);
    tx.commit();
    // This follows the commit so that whoever reads on account of it finds the deletion in the
    // database. The other hooks keep the same order.
    context.changes.touch(concerned, call.now);
    return json::object();
}

json deleteEvent(ServiceContext &context, ApiCall &call) {
    Transaction tx(context.database);
    const auto concerned = FeedWriter(tx).deleteEvent(call.integer("id"), call.now);
    tx.commit();
    context.changes.touch(concerned, call.now);
    return json::object();
}

// New posts in the feed of one user, from another: "userID", "creatorID", "subject", "text",
// optional "task" (a task title) and "count" (that many posts, 1 by default). Answers the last id.
json notify(ServiceContext &context, ApiCall &call) {
    FeedWriter::Post post;
    post.recipients = {call.integer("userID")};
    post.creatorId = call.integer("creatorID");
    post.subject = call.text("subject").value_or("");
    post.text = call.text("text").value_or("");
    post.taskTitle = call.text("task");
    post.time = call.now;
    const int64_t count = batchCount(call);
    Transaction tx(context.database);
    // Both users are looked up before anything is posted, so an unknown id leaves by the exception
    // with no post made.
    if (!UserStore(tx).find(post.recipients.front()) || !UserStore(tx).find(post.creatorId)) {
        throw ApiError::badRequest("unknown user");
    }
    int64_t messageId = 0;
    // All posts share one transaction and one time, so they appear together or not at all. The
    // count is at least 1, so messageId is set when the loop ends.
    for (int64_t i = 0; i < count; ++i) {
        messageId = FeedWriter(tx).post(post);
    }
    tx.commit();
    context.changes.touch(post.recipients, call.now);
    return {{"messageID", messageId}};
}

// Messages in a chat at once: "conversationID", "senderID", "count", optional "text",
// "quoteChain" = 1 (each message quotes the one before it) and "replyToID" (replies to that
// message of the chat). Answers the last id.
json postMessages(ServiceContext &context, ApiCall &call) {
    NewMessage message;
    message.chatId = call.integer("conversationID");
    message.senderId = call.integer("senderID");
    message.text = call.text("text").value_or("message");
    message.sent = call.now;
    message.replyToId = call.optInteger("replyToID");
    const bool quoteChain = call.flag("quoteChain");
    const int64_t count = batchCount(call);
    Transaction tx(context.database);
    ChatStore chats(tx);
    // The chat has to exist and the sender has to belong to it; the same answer covers both cases.
    if (!chats.find(*message.chatId) || !chats.membership(*message.chatId, message.senderId)) {
        throw ApiError::badRequest("the sender is not a member of that conversation");
    }
    MessageStore messages(tx);
    if (message.replyToId) {
        // An id that exists but belongs to another chat is refused as well, so a reply cannot
        // point across conversations.
        const auto parent = messages.find(*message.replyToId);
        if (!parent || parent->chatId != message.chatId) {
            throw ApiError::badRequest("replyToID is not a message of that conversation");
        }
    }
    int64_t messageId = 0;
    for (int64_t i = 0; i < count; ++i) {
        messageId = messages.insert(message);
        // With a count of 3 and new ids 10, 11 and 12, message 10 quotes nothing, 11 quotes 10 and
        // 12 quotes 11. Without quoteChain the quoteId stays unset throughout.
        if (quoteChain) {
            message.quoteId = messageId;
        }
    }
    // Once after the loop is enough, because every message of the batch carries the same time.
    chats.setSortTime(*message.chatId, call.now, call.now);
    const auto members = chats.memberIds(*message.chatId);
    tx.commit();
    context.changes.touch(members, call.now);
    return {{"messageID", messageId}};
}

// A new event: "creatorID", "userIDs[i]", "title", "startTimestamp", optional "endTimestamp", "location".
json createEvent(ServiceContext &context, ApiCall &call) {
    EventRecord event;
    event.creatorId = call.integer("creatorID");
    event.title = call.text("title").value_or("");
    event.location = call.text("location");
    event.start = call.integer("startTimestamp");
    event.end = call.optInteger("endTimestamp");
    event.changedAt = call.now;
    const auto users = call.indexedIds("userIDs");
    std::vector<std::pair<int64_t, int64_t>> statuses;
    statuses.reserve(users.size());
    // Each listed user starts with eventStatusNew. The list is read before the transaction opens,
    // so one that is refused costs no database work.
    for (const int64_t id : users) {
        statuses.emplace_back(id, eventStatusNew);
    }
    Transaction tx(context.database);
    const int64_t id = FeedWriter(tx).createEvent(event, statuses);
    tx.commit();
    context.changes.touch(users, call.now);
    return {{"eventID", id}};
}

} // namespace

void TestHookRoutes::registerRoutes(ApiRouter &router) {
    ServiceContext &context = router.context();
    // The route goes to router.add directly, which leaves the path without the "/v3" prefix that
    // get and post put in front. The body limit of 0 is replaced there by the one for open calls.
    // The lambda keeps a reference to the context, which must therefore outlive the router's
    // routes.
    const auto add = [&](const std::string &path, HookHandler handler) {
        // Armed faults never hit the hooks themselves: a test must always be able to clear them.
        router.add({"POST", "/_test/" + path, Access::open, 0, false,
                    [&context, handler = std::move(handler)](ApiCall &call, const ApiReply &reply) {
                        // The handler finishes before the reply is made; if it throws, no reply is
                        // sent here and the router answers with the error.
                        reply(handler(context, call));
                    }});
    };
    add("fault", armFault);
    add("clear-faults", clearFaults);
    add("expire-sessions", expireSessions);
    add("idempotency-keys", honourIdempotencyKeys);
    add("delete-message", deleteMessage);
    add("delete-event", deleteEvent);
    add("notify", notify);
    add("messages", postMessages);
    add("event", createEvent);
}
