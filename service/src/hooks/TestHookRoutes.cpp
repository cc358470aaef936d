#include "hooks/TestHookRoutes.h"

#include "api/FeedWriter.h"
#include "core/ServiceContext.h"
#include "hooks/TestHooks.h"
#include "http/ApiCall.h"
#include "http/ApiError.h"
#include "http/ApiRouter.h"
#include "storage/UserStore.h"

#include <httplib.h>

#include <functional>
#include <iostream>

using nlohmann::json;

namespace {

using HookHandler = std::function<json(ServiceContext &, ApiCall &)>;

json armFault(ServiceContext &context, ApiCall &call) {
    const auto kind = TestHooks::kindFromName(call.text("kind").value_or(""));
    if (!kind) {
        throw ApiError::badRequest("kind must be delay, drop, malformed-json or non-utf8");
    }
    Fault fault;
    fault.kind = *kind;
    fault.pathPrefix = call.text("path").value_or("/v3/");
    fault.remaining = static_cast<int>(call.optInteger("count").value_or(1));
    fault.delayMs = static_cast<int>(call.optInteger("ms").value_or(0));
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

json expireSessions(ServiceContext &context, ApiCall &call) {
    Transaction tx(context.database);
    SessionStore(tx).expireAll(call.now);
    tx.commit();
    return json::object();
}

json deleteMessage(ServiceContext &context, ApiCall &call) {
    Transaction tx(context.database);
    const auto concerned = FeedWriter(tx).deleteMessage(call.integer("id"), call.now);
    tx.commit();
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

// A new post in the feed of one user, from another: "userID", "creatorID", "subject", "text",
// optional "task" (a task title).
json notify(ServiceContext &context, ApiCall &call) {
    FeedWriter::Post post;
    post.recipients = {call.integer("userID")};
    post.creatorId = call.integer("creatorID");
    post.subject = call.text("subject").value_or("");
    post.text = call.text("text").value_or("");
    post.taskTitle = call.text("task");
    post.time = call.now;
    Transaction tx(context.database);
    if (!UserStore(tx).find(post.recipients.front()) || !UserStore(tx).find(post.creatorId)) {
        throw ApiError::badRequest("unknown user");
    }
    const int64_t messageId = FeedWriter(tx).post(post);
    tx.commit();
    context.changes.touch(post.recipients, call.now);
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

void TestHookRoutes::registerRoutes(httplib::Server &server, ApiRouter &router) {
    ServiceContext &context = router.context();
    const auto add = [&](const std::string &path, HookHandler handler) {
        server.Post("/_test/" + path, [&router, &context, handler](const httplib::Request &request,
                                                                   httplib::Response &response) {
            try {
                router.checkClient(request);
                ApiCall call{request};
                call.now = ServiceContext::currentTime();
                call.params = ApiRouter::requestParams(request);
                json body = handler(context, call);
                body["status"] = {{"code", 0}};
                sendJson(response, 200, body);
            } catch (const ApiError &error) {
                sendJson(response, error.httpStatus(),
                         {{"status", {{"code", error.code()}, {"message", error.what()}}}});
            } catch (const std::exception &error) {
                std::cerr << "test hook failed: " << error.what() << std::endl;
                sendJson(response, 500, {{"status", {{"code", codeInternal}}}});
            }
        });
    };
    add("fault", armFault);
    add("clear-faults", clearFaults);
    add("expire-sessions", expireSessions);
    add("delete-message", deleteMessage);
    add("delete-event", deleteEvent);
    add("notify", notify);
    add("event", createEvent);
}
