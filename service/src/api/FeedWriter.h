#pragma once

#include "storage/Database.h"
#include "storage/EventStore.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Changes of the feed that no client call makes (the wider service does them): new posts with
// their notifications, tasks, events, and removals with the signals that tell clients about them.
// Each returns the users whose change time must be raised once the transaction is committed.
class FeedWriter {
public:
    explicit FeedWriter(Transaction &tx)
        : tx_(tx) {}

    struct Post {
        int64_t creatorId = 0;
        std::vector<int64_t> recipients;
        std::string subject;
        std::string text;
        int64_t time = 0;
        std::optional<std::string> taskTitle; // makes it a task for the recipients
        std::optional<int64_t> projectId;     // groups notifications of one project
        std::optional<int64_t> threadId;      // the message the post answers, for grouping
        int64_t status = 0;                   // 0 unread, 1 read
        int64_t type = 1;
    };
    // Returns the post's message id.
    int64_t post(const Post &post);

    int64_t createEvent(const EventRecord &event,
                        const std::vector<std::pair<int64_t, int64_t>> &userStatuses);

    std::vector<int64_t> deleteMessage(int64_t messageId, int64_t now);
    std::vector<int64_t> deleteEvent(int64_t eventId, int64_t now);

private:
    Transaction &tx_;
};
