#pragma once

#include "storage/Database.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Types 1001 to 1098 are signals for the client and never shown; these three say that something is gone.
enum NotificationType : int64_t {
    notificationMessage = 1,
    notificationMention = 2,
    notificationTask = 3,
    notificationMessageRemoved = 1002,
    notificationEventRemoved = 1003,
    notificationChatRemoved = 1004,
};

inline bool isHiddenNotificationType(int64_t type) {
    return type >= 1001 && type <= 1098;
}

struct NotificationRecord {
    int64_t id = 0;
    int64_t userId = 0;
    std::optional<int64_t> creatorId;
    int64_t type = notificationMessage;
    int64_t status = 0; // 0 unread, 1 read
    int64_t created = 0;
    std::optional<int64_t> messageId;
    std::optional<int64_t> taskId;
    std::optional<int64_t> refObjectId;
    std::optional<int64_t> listenerMessageId;
    int64_t changedAt = 0;

    // A hidden signal (1002, 1003, 1004) telling one user's client to drop something; it is born
    // read, so it never counts as unread.
    static NotificationRecord hiddenSignal(int64_t userId, int64_t type, int64_t now) {
        NotificationRecord signal;
        signal.userId = userId;
        signal.type = type;
        signal.status = 1;
        signal.created = now;
        signal.changedAt = now;
        return signal;
    }
};

struct TaskRecord {
    int64_t id = 0;
    std::string title;
    std::optional<int64_t> mainMessageId;
};

// Where a page of notifications continues: after this one, in the order that was asked for.
struct NotificationPosition {
    int64_t timestamp = 0;
    int64_t id = 0;
    int64_t status = 0;
};

class NotificationStore {
public:
    explicit NotificationStore(Transaction &tx)
        : tx_(tx) {}

    std::optional<NotificationRecord> find(int64_t id);
    std::vector<NotificationRecord> page(int64_t userId, bool includeTasks, bool orderByStatus,
                                         const std::optional<NotificationPosition> &after, int limit);
    std::vector<NotificationRecord> changedSince(int64_t userId, bool includeTasks, bool includeHidden,
                                                 int64_t since);
    // Visible notifications, optionally only of one status; grouped counts each thing once.
    int64_t count(int64_t userId, bool includeTasks, std::optional<int64_t> status, bool grouped);
    // Users with a visible notification about the message.
    std::vector<int64_t> usersNotifiedAbout(int64_t messageId);

    int64_t insert(const NotificationRecord &notification);

    std::optional<TaskRecord> task(int64_t id);
    int64_t insertTask(const std::string &title, std::optional<int64_t> mainMessageId);

private:
    Transaction &tx_;
};
