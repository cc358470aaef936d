#pragma once

#include "core/ServiceContext.h"
#include "files/FileStore.h"
#include "storage/ChatStore.h"
#include "storage/Database.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct ApiCall;

// Checks and side effects shared by the chat and message calls.
class ChatAccess {
public:
    // The chat, when it exists and the user is one of its members; otherwise an API error.
    static ChatRecord requireMember(Transaction &tx, int64_t chatId, int64_t userId);
    static ChatRecord requireGroupMember(Transaction &tx, int64_t chatId, int64_t userId);
    // The own user's id from the path; another user's path is refused.
    static int64_t requireOwnPath(const ApiCall &call, size_t index);
    // Every id must name an existing, not deleted account.
    static void requireUsers(Transaction &tx, const std::vector<int64_t> &ids);

    // A membership notice ("add" or "remove") by `actorId` about `userId`.
    static void postNotice(Transaction &tx, int64_t chatId, int64_t actorId, const std::string &action,
                           int64_t userId, int64_t now);
    // The hidden signal that tells a user's clients that the chat is gone for them.
    static void signalChatRemoved(Transaction &tx, int64_t userId, int64_t chatId, int64_t now);
    // A chat picture from the "imageData" parameter (base64), made ready but not yet stored; nothing
    // when the parameter is absent, an empty picture when it asks to remove the picture.
    static std::optional<std::optional<FileStore::Picture>> pictureFromCall(const ApiCall &call);
    // Refuses a picture whose header claims more pixels than the service decodes (413).
    static void requirePixelBudget(const std::string &what, std::string_view bytes);
};
