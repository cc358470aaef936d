#include "api/MessageApi.h"

#include "api/ChatAccess.h"
#include "api/JsonViews.h"
#include "core/Crypto.h"
#include "core/Limits.h"
#include "files/FileBatch.h"
#include "files/ImageTools.h"
#include "hooks/TestHooks.h"
#include "http/ApiError.h"
#include "http/ApiRouter.h"
#include "storage/IdempotencyStore.h"

#include <algorithm>

using nlohmann::json;

namespace {

// One attachment in memory, already decoded from base64 but not yet written.
struct Upload {
    std::string filename;
    std::string bytes;
};

// Every attachment of the call, decoded and checked before anything is written.
std::vector<Upload> attachmentsOf(const ApiCall &call) {
    std::vector<Upload> uploads;
    for (size_t i = 0;; ++i) {
        const std::string prefix = "attachments[" + std::to_string(i) + "]";
        const auto filename = call.text(prefix + "[filename]");
        const auto data = call.text(prefix + "[data]");
        // Indices must run from 0 without a gap: the first one with neither field ends the list,
        // and anything sent after it is not read.
        if (!filename && !data) {
            return uploads;
        }
        if (!filename || !data) {
            throw ApiError::badRequest(prefix + " needs both a filename and data");
        }
        // Tested only once the index is known to be in use, so exactly the maximum passes. With a
        // maximum of 3, indices 0 to 2 are taken and a fourth attachment is refused before it is
        // decoded.
        if (i >= Limits::maxAttachments) {
            throw ApiError::badRequest("more than " + std::to_string(Limits::maxAttachments) +
                                       " attachments");
        }
        auto bytes = Crypto::base64Decode(*data);
        if (!bytes) {
            throw ApiError::badRequest(prefix + "[data] is not base64");
        }
        // Applies to the decoded size; the base64 text in the request is about a third longer.
        if (bytes->size() > Limits::maxFileBytes) {
            throw ApiError(codeBadRequest, 413,
                           prefix + " is larger than " + std::to_string(Limits::maxFileBytes) + " bytes");
        }
        uploads.push_back({*filename, std::move(*bytes)});
    }
}

// The pictures among the uploads, by the sizes their headers claim, before any of them is decoded.
void requirePixelBudget(const std::vector<Upload> &uploads) {
    int64_t pixels = 0;
    for (size_t i = 0; i < uploads.size(); ++i) {
        const std::string name = "attachments[" + std::to_string(i) + "]";
        ChatAccess::requirePixelBudget(name, uploads[i].bytes);
        if (const auto header = ImageTools::readHeader(uploads[i].bytes)) {
            pixels += header->pixels();
        }
    }
    if (pixels > Limits::maxMessageImagePixels) {
        throw ApiError(codeBadRequest, 413,
                       "the pictures of one message have " + std::to_string(pixels) + " pixels, more than " +
                           std::to_string(Limits::maxMessageImagePixels));
    }
}

size_t codePoints(std::string_view utf8) {
    // Counts the bytes that do not have the form 10xxxxxx, which in UTF-8 only continue a
    // character. "é" is c3 a9: c3 is counted, a9 is not, giving 1. Malformed text is counted the
    // same way, not rejected.
    return static_cast<size_t>(std::count_if(
        utf8.begin(), utf8.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xc0) != 0x80; }));
}

// A quoted or replied-to message must be a live message of the same chat.
void requireMessageInChat(MessageStore &messages, int64_t id, int64_t chatId, bool mustBeTopLevel) {
    const auto message = messages.find(id);
    // All the reasons share one error, so the answer does not tell whether a message exists in
    // some other chat. mustBeTopLevel refuses a reply to a reply, which keeps threads one level
    // deep.
    if (!message || message->chatId != chatId || message->deleted ||
        (mustBeTopLevel && message->replyToId.has_value())) {
        throw ApiError::badRequest("message " + std::to_string(id) + " cannot be referred to here");
    }
}

// The client's key for this post: visible ASCII of bounded length, or none.
std::optional<std::string> idempotencyKeyOf(const ServiceContext &context, const ApiCall &call) {
    std::string key = call.request.header("Idempotency-Key");
    if (key.empty() || !context.hooks.honoursIdempotencyKeys()) {
        return std::nullopt;
    }
    if (key.size() > Limits::maxIdempotencyKeyBytes) {
        throw ApiError::badRequest("the Idempotency-Key is longer than " +
                                   std::to_string(Limits::maxIdempotencyKeyBytes) + " bytes");
    }
    if (!std::all_of(key.begin(), key.end(), [](char c) { return c > 0x20 && c < 0x7f; })) {
        throw ApiError::badRequest("the Idempotency-Key must be visible ASCII");
    }
    return key;
}

// The answer of a post made before under the same key, when there was one.
std::optional<json> earlierPost(Transaction &tx, const ApiCall &call, const std::optional<std::string> &key,
                                int64_t chatId) {
    if (!key) {
        return std::nullopt;
    }
    const auto id =
        IdempotencyStore(tx).messageOf(call.userId, *key, call.now - Limits::idempotencyKeySeconds);
    if (!id) {
        return std::nullopt;
    }
    const auto message = MessageStore(tx).find(*id);
    if (!message || message->chatId != chatId) {
        throw ApiError(codeBadRequest, 409, "this Idempotency-Key was used for a post to another chat");
    }
    return json{{"message", JsonViews(tx, call.userId).message(*message)}, {"idempotencyKey", *key}};
}

json postMessage(ServiceContext &context, ApiCall &call) {
    const int64_t chatId = call.pathId(1);
    const auto key = idempotencyKeyOf(context, call);
    const std::string text = call.text("text").value_or("");
    if (codePoints(text) > Limits::maxTextCharacters) {
        throw ApiError(codeBadRequest, 413,
                       "the text is longer than " + std::to_string(Limits::maxTextCharacters) +
                           " characters");
    }
    const auto quoteId = call.optInteger("quoteID");
    const auto replyToId = call.optInteger("replyToID");
    {
        // Refuse strangers before their files are decoded.
        Transaction tx(context.database);
        ChatAccess::requireMember(tx, chatId, call.userId);
        // A repeated post answers the first one before its files are decoded again.
        if (auto earlier = earlierPost(tx, call, key, chatId)) {
            tx.commit();
            return *earlier;
        }
        tx.commit();
    }
    const auto uploads = attachmentsOf(call);
    if (text.empty() && uploads.empty()) {
        throw ApiError::badRequest("a message needs a text or a file");
    }
    requirePixelBudget(uploads);
    // Written before the database is locked (they may be large); removed again if the call fails.
    FileBatch batch(context.files);
    std::vector<FileRecord> files;
    files.reserve(uploads.size());
    for (const auto &upload : uploads) {
        files.push_back(batch.saveAttachment(upload.filename, upload.bytes));
    }
    Transaction tx(context.database);
    ChatAccess::requireMember(tx, chatId, call.userId);
    // The same key may have been stored meanwhile by a post that ran at the same time.
    if (auto earlier = earlierPost(tx, call, key, chatId)) {
        tx.commit();
        return *earlier;
    }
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
    if (key) {
        IdempotencyStore(tx).remember(call.userId, *key, id, call.now,
                                      call.now - Limits::idempotencyKeySeconds);
    }
    const auto members = chats.memberIds(chatId);
    json answer = {{"message", JsonViews(tx, call.userId).message(*messages.find(id))}};
    if (key) {
        answer["idempotencyKey"] = *key;
    }
    tx.commit();
    batch.keep();
    context.changes.touch(members, call.now);
    return answer;
}

} // namespace

void MessageApi::registerRoutes(ApiRouter &router) {
    ServiceContext &context = router.context();
    router.postUpload(R"(/conversations/(\d+)/messages)",
                      [&context](ApiCall &call) { return postMessage(context, call); },
                      [](const ApiCall &call) { return call.has("attachments[0][data]"); });
}
