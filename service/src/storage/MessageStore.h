#pragma once

#include "storage/ChatStore.h"
#include "storage/Database.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct MessageRecord {
    int64_t id = 0;
    std::optional<int64_t> chatId; // none for posts of the notification feed
    int64_t senderId = 0;
    std::string subject;
    std::string text;
    int64_t sent = 0;
    std::optional<int64_t> quoteId;
    std::optional<int64_t> replyToId;
    std::optional<std::string> action; // "add" or "remove" for membership notices
    std::optional<int64_t> actionUserId;
    bool deleted = false;
    int64_t changedAt = 0;
};

struct NewMessage {
    std::optional<int64_t> chatId;
    int64_t senderId = 0;
    std::string subject;
    std::string text;
    int64_t sent = 0;
    std::optional<int64_t> quoteId;
    std::optional<int64_t> replyToId;
    std::optional<std::string> action;
    std::optional<int64_t> actionUserId;
};

struct FileRecord {
    int64_t id = 0;
    std::string hash; // the public, unguessable identifier of the file
    std::optional<int64_t> messageId;
    std::string filename;
    std::string contentType;
    int64_t size = 0;
    std::optional<std::string> imageExt; // set for images, which also have a thumbnail
};

// How many live replies a message has, the last one's id, and the most given texts with their counts.
struct ReplyCounts {
    int64_t total = 0;
    int64_t lastId = 0;
    std::vector<std::pair<std::string, int64_t>> byText;
};

class MessageStore {
public:
    explicit MessageStore(Transaction &tx)
        : tx_(tx) {}

    std::optional<MessageRecord> find(int64_t id);
    int64_t insert(const NewMessage &message);
    void markDeleted(int64_t id, int64_t now);

    // Messages of a chat that are not replies, newest first.
    std::vector<MessageRecord> page(int64_t chatId, const std::optional<PagePosition> &before, int limit);
    // Of everything of a chat newer than the given message or changed since the given time, the
    // first `limit` after `after` in the order of change (time, then id).
    std::vector<MessageRecord> changes(int64_t chatId, int64_t sinceTime, int64_t sinceId,
                                       bool includeReplies, bool includeDeleted,
                                       const std::optional<ChangePosition> &after, int limit);
    // Live replies of a message after the reply `afterId`, oldest first.
    std::vector<MessageRecord> replies(int64_t parentId, int64_t afterId, int limit);
    ReplyCounts replyCounts(int64_t parentId, size_t maxTexts);
    std::optional<MessageRecord> lastMessage(int64_t chatId);
    std::optional<MessageRecord> lastReaction(int64_t chatId);

    std::vector<FileRecord> attachments(int64_t messageId);
    std::optional<FileRecord> fileByHash(const std::string &hash);
    void addFile(const FileRecord &file, int position);

private:
    std::vector<MessageRecord> readAll(Query &q);
    Transaction &tx_;
};
