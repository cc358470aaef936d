#pragma once

#include "storage/Database.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

enum ChatType : int64_t { chatTypeGroup = 1, chatTypeDirect = 2 };

struct ChatRecord {
    int64_t id = 0;
    int64_t type = chatTypeDirect;
    std::string name;
    std::optional<std::string> picture;
    int64_t created = 0;
    int64_t sortTime = 0;
    int64_t changedAt = 0;
};

struct MemberRecord {
    int64_t userId = 0;
    int64_t unread = 0;
    int64_t silent = 0;
    bool muted = false;
    int64_t changedAt = 0;
};

// Where a page of chats continues: after the chat with this sort time and id.
struct PagePosition {
    int64_t timestamp = 0;
    int64_t id = 0;
};

// Where an incremental read continues: after the change at this time to the record with this id.
struct ChangePosition {
    int64_t changedAt = 0;
    int64_t id = 0;
};

// A chat of an increment: when it last changed for the user, and its sort time.
struct ChatChange {
    int64_t id = 0;
    int64_t changedAt = 0;
    int64_t sortTime = 0;
};

class ChatStore {
public:
    explicit ChatStore(Transaction &tx)
        : tx_(tx) {}

    std::optional<ChatRecord> find(int64_t id);
    std::vector<MemberRecord> members(int64_t chatId);
    std::vector<int64_t> memberIds(int64_t chatId);
    std::optional<MemberRecord> membership(int64_t chatId, int64_t userId);
    std::optional<int64_t> findDirect(int64_t userA, int64_t userB);

    // Newest first by sort time, then id.
    std::vector<int64_t> page(int64_t userId, const std::vector<int64_t> &types,
                              const std::optional<PagePosition> &after, int limit);
    // Of the chats changed at or after `since` (with notification changes also those whose
    // counters changed), the first `limit` after `after` in the order of change (time, then id).
    std::vector<ChatChange> changes(int64_t userId, const std::vector<int64_t> &types, int64_t since,
                                    bool includeNotificationChange,
                                    const std::optional<ChangePosition> &after, int limit);

    int64_t create(int64_t type, const std::string &name, const std::optional<std::string> &picture,
                   int64_t now);
    void addMember(int64_t chatId, int64_t userId, int64_t now);
    void removeMember(int64_t chatId, int64_t userId);
    void rename(int64_t chatId, const std::string &name, int64_t now);
    void setPicture(int64_t chatId, const std::optional<std::string> &picture, int64_t now);
    void markDeleted(int64_t chatId, int64_t now);
    void touch(int64_t chatId, int64_t now);
    void setSortTime(int64_t chatId, int64_t sortTime, int64_t now);

    void markRead(int64_t chatId, int64_t userId, int64_t now);
    void setMuted(int64_t chatId, int64_t userId, bool muted, int64_t now);
    // A new message counts as unread for every other member, or as silent where the chat is muted.
    void countNewMessage(int64_t chatId, int64_t senderId, int64_t now);
    void setCounters(int64_t chatId, int64_t userId, int64_t unread, int64_t silent);

private:
    Transaction &tx_;
};
