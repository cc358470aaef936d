#pragma once

#include "storage/ChatStore.h"
#include "storage/Database.h"
#include "storage/EventStore.h"
#include "storage/MessageStore.h"
#include "storage/NotificationStore.h"
#include "storage/UserStore.h"

#include <nlohmann/json.hpp>

#include <unordered_map>

// Builds the JSON objects of the answers from stored records, as seen by one user.
class JsonViews {
public:
    JsonViews(Transaction &tx, int64_t viewerId)
        : tx_(tx)
        , viewerId_(viewerId) {}

    nlohmann::json user(const UserRecord &user) const;
    nlohmann::json userById(int64_t id);
    // With its attachments, quote and membership action; replies are added only when asked for.
    nlohmann::json message(const MessageRecord &message, bool withReplies = false);
    nlohmann::json attachment(const FileRecord &file) const;
    // The chat with the viewer's counters (zero when the viewer is no longer a member).
    nlohmann::json chat(int64_t chatId);
    nlohmann::json event(const EventRecord &event);
    nlohmann::json notification(const NotificationRecord &notification);

private:
    nlohmann::json messageWithoutQuote(const MessageRecord &message, bool withReplies);

    Transaction &tx_;
    int64_t viewerId_;
    std::unordered_map<int64_t, nlohmann::json> users_;
};
