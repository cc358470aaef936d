#include "api/MessageApi.h"

#include "api/ChatAccess.h"
#include "api/JsonViews.h"
#include "core/Crypto.h"
#include "http/ApiError.h"
#include "http/ApiRouter.h"

#include <algorithm>

using nlohmann::json;

namespace {

constexpr int kDefaultLimit = 20;
constexpr int kMaxLimit = 200;
constexpr size_t kMaxTextLength = 20000;
constexpr size_t kMaxAttachments = 20;
constexpr size_t kMaxFileBytes = 25 * 1024 * 1024;

json usersLastOnline(Transaction &tx, int64_t chatId) {
    json online = json::object();
    for (const auto &user : UserStore(tx).findMany(ChatStore(tx).memberIds(chatId))) {
        online[std::to_string(user.id)] = user.lastOnline > 0 ? json(user.lastOnline) : json(nullptr);
    }
    return online;
}

json listMessages(ServiceContext &context, ApiCall &call) {
    const int64_t chatId = call.pathId(1);
    Transaction tx(context.database);
    ChatAccess::requireMember(tx, chatId, call.userId);
    MessageStore messages(tx);
    JsonViews views(tx, call.userId);
    json list = json::array();
    if (const auto since = call.optInteger("newerThanTimestamp")) {
        const int64_t sinceId = call.optInteger("newerThanID").value_or(0);
        for (const auto &m : messages.newer(chatId, *since, sinceId, call.flag("includeReplies"),
                                            call.flag("includeDeleted"))) {
            list.push_back(views.message(m));
        }
    } else {
        std::optional<PagePosition> before;
        if (const auto older = call.optInteger("olderThanTimestamp")) {
            before = PagePosition{*older, call.optInteger("olderThanID").value_or(INT64_MAX)};
        }
        const int64_t limit = call.optInteger("limit").value_or(kDefaultLimit);
        if (limit < 1) {
            throw ApiError::badRequest("limit must be positive");
        }
        for (const auto &m :
             messages.page(chatId, before, static_cast<int>(std::min<int64_t>(limit, kMaxLimit)))) {
            list.push_back(views.message(m, true));
        }
    }
    json answer = {{"messages", std::move(list)}};
    if (call.flag("includeUsersLastOnline")) {
        answer["usersLastOnline"] = usersLastOnline(tx, chatId);
    }
    tx.commit();
    return answer;
}

// Decodes and writes the attached files before the database is locked: they may be large.
std::vector<FileRecord> saveAttachments(ServiceContext &context, const ApiCall &call) {
    std::vector<FileRecord> files;
    for (size_t i = 0;; ++i) {
        const std::string prefix = "attachments[" + std::to_string(i) + "]";
        const auto filename = call.text(prefix + "[filename]");
        const auto data = call.text(prefix + "[data]");
        if (!filename && !data) {
            return files;
        }
        if (!filename || !data) {
            throw ApiError::badRequest(prefix + " needs both a filename and data");
        }
        if (i >= kMaxAttachments) {
            throw ApiError::badRequest("too many attachments");
        }
        const auto bytes = Crypto::base64Decode(*data);
        if (!bytes) {
            throw ApiError::badRequest(prefix + "[data] is not base64");
        }
        if (bytes->size() > kMaxFileBytes) {
            throw ApiError(codeBadRequest, 413, prefix + " is too large");
        }
        files.push_back(context.files.saveAttachment(*filename, *bytes));
    }
}

// A quoted or replied-to message must be a live message of the same chat.
void requireMessageInChat(MessageStore &messages, int64_t id, int64_t chatId, bool mustBeTopLevel) {
    const auto message = messages.find(id);
    if (!message || message->chatId != chatId || message->deleted ||
        (mustBeTopLevel && message->replyToId.has_value())) {
        throw ApiError::badRequest("message " + std::to_string(id) + " cannot be referred to here");
    }
}

json postMessage(ServiceContext &context, ApiCall &call) {
    const int64_t chatId = call.pathId(1);
    const std::string text = call.text("text").value_or("");
    if (text.size() > kMaxTextLength) {
        throw ApiError::badRequest("the text is too long");
    }
    const auto quoteId = call.optInteger("quoteID");
    const auto replyToId = call.optInteger("replyToID");
    {
        // Refuse strangers before their files are written.
        Transaction tx(context.database);
        ChatAccess::requireMember(tx, chatId, call.userId);
        tx.commit();
    }
    const auto files = saveAttachments(context, call);
    if (text.empty() && files.empty()) {
        throw ApiError::badRequest("a message needs a text or a file");
    }
    Transaction tx(context.database);
    ChatAccess::requireMember(tx, chatId, call.userId);
    MessageStore messages(tx);
    NewMessage message;
    message.chatId = chatId;
    message.senderId = call.userId;
    message.text = text;
    message.sent = call.now;
    if (quoteId && *quoteId > 0) {
        requireMessageInChat(messages, *quoteId, chatId, false);
        message.quoteId = quoteId;
    }
    if (replyToId && *replyToId > 0) {
        requireMessageInChat(messages, *replyToId, chatId, true);
        message.replyToId = replyToId;
    }
    const int64_t id = messages.insert(message);
    for (size_t i = 0; i < files.size(); ++i) {
        FileRecord file = files[i];
        file.messageId = id;
        messages.addFile(file, static_cast<int>(i));
    }
    ChatStore chats(tx);
    if (message.replyToId) {
        // A reaction changes the chat but neither its place in the list nor the unread count.
        chats.touch(chatId, call.now);
    } else {
        chats.setSortTime(chatId, call.now, call.now);
        chats.countNewMessage(chatId, call.userId, call.now);
        chats.markRead(chatId, call.userId, call.now); // whoever writes has read the chat
    }
    const auto members = chats.memberIds(chatId);
    json answer = {{"message", JsonViews(tx, call.userId).message(*messages.find(id))}};
    tx.commit();
    context.changes.touch(members, call.now);
    return answer;
}

} // namespace

void MessageApi::registerRoutes(ApiRouter &router) {
    ServiceContext &context = router.context();
    router.get(R"(/conversations/(\d+)/messages)", Access::session,
               [&context](ApiCall &call) { return listMessages(context, call); });
    router.post(R"(/conversations/(\d+)/messages)", Access::session,
                [&context](ApiCall &call) { return postMessage(context, call); });
}
