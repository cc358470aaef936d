/*
 * Decides whether a caller may act on a chat, writes the notices and signals that membership
 * changes leave behind, and turns an uploaded picture into one ready to store. The functions keep
 * no state: those given a transaction work inside it and leave the commit to the caller, and a
 * refusal is thrown as an ApiError.
 */
#include "api/ChatAccess.h"

#include "core/Crypto.h"
#include "core/Limits.h"
#include "files/ImageTools.h"
#include "http/ApiCall.h"
#include "http/ApiError.h"
#include "storage/MessageStore.h"
#include "storage/NotificationStore.h"
#include "storage/UserStore.h"

ChatRecord ChatAccess::requireMember(Transaction &tx, int64_t chatId, int64_t userId) {
    ChatStore chats(tx);
    auto chat = chats.find(chatId);
    if (!chat) {
        throw ApiError::notFound("no such conversation");
    }
    // Existence is checked first, so a missing chat answers "not found" and somebody else's chat
    // "forbidden".
    if (!chats.membership(chatId, userId)) {
        throw ApiError::forbidden("not a member of this conversation");
    }
    return *chat;
}

ChatRecord ChatAccess::requireGroupMember(Transaction &tx, int64_t chatId, int64_t userId) {
    auto chat = requireMember(tx, chatId, userId);
    // Membership is settled before the type, so a stranger to a direct chat gets the membership
    // error, not this one.
    if (chat.type != chatTypeGroup) {
        throw ApiError::badRequest("only group conversations can be changed this way");
    }
    return chat;
}

int64_t ChatAccess::requireOwnPath(const ApiCall &call, size_t index) {
    const int64_t id = call.pathId(index);
    if (id != call.userId) {
        throw ApiError::forbidden("only the signed-in user's own lists can be read");
    }
    return id;
}

void ChatAccess::requireUsers(Transaction &tx, const std::vector<int64_t> &ids) {
    UserStore users(tx);
    for (const int64_t id : ids) {
        const auto user = users.find(id);
        // An account with the status "offline" is refused like an unknown id. An empty list
        // passes.
        if (!user || user->accountStatus == "offline") {
            throw ApiError::badRequest("unknown user " + std::to_string(id));
        }
    }
}

void ChatAccess::postNotice(Transaction &tx, int64_t chatId, int64_t actorId, const std::string &action,
                            int64_t userId, int64_t now) {
    NewMessage notice;
    notice.chatId = chatId;
    notice.senderId = actorId;
    notice.sent = now;
    notice.action = action;
    notice.actionUserId = userId;
    MessageStore(tx).insert(notice);
    ChatStore(tx).setSortTime(chatId, now, now);
}

void ChatAccess::signalChatRemoved(Transaction &tx, int64_t userId, int64_t chatId, int64_t now) {
    // The caller still has to touch the user in context.changes after its commit, as deleteGroup
    // and removeMembers do.
    NotificationRecord signal = NotificationRecord::hiddenSignal(userId, notificationChatRemoved, now);
    signal.refObjectId = chatId;
    NotificationStore(tx).insert(signal);
}

void ChatAccess::requirePixelBudget(const std::string &what, std::string_view bytes) {
    const auto header = ImageTools::readHeader(bytes);
    // A header that cannot be read passes here; pictureFromCall leaves that verdict to
    // preparePicture.
    if (header && header->pixels() > Limits::maxImagePixels) {
        throw ApiError(codeBadRequest, 413,
                       what + " is a picture of " + std::to_string(header->pixels()) + " pixels, more than " +
                           std::to_string(Limits::maxImagePixels));
    }
}

std::optional<std::optional<FileStore::Picture>> ChatAccess::pictureFromCall(const ApiCall &call) {
    const auto data = call.text("imageData");
    if (!data) {
        return std::nullopt;
    }
    if (data->empty()) {
        // The typed empty value fills the outer optional; a plain nullopt would read as an absent
        // parameter.
        return std::optional<FileStore::Picture>(); // the picture is removed
    }
    const auto bytes = Crypto::base64Decode(*data);
    if (!bytes) {
        throw ApiError::badRequest("imageData is not base64");
    }
    if (bytes->size() > Limits::maxFileBytes) {
        throw ApiError(codeBadRequest, 413,
                       "imageData is larger than " + std::to_string(Limits::maxFileBytes) + " bytes");
    }
    // The pixel count comes from the header alone, so it has to be checked before preparePicture
    // works on the whole picture.
    requirePixelBudget("imageData", *bytes);
    auto picture = FileStore::preparePicture(*bytes);
    if (!picture) {
        throw ApiError::badRequest("imageData is not a picture");
    }
    return picture;
}
