#pragma once

#include "storage/Database.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// How a user stands to an event. 1 means the event is new to the user; 6 that it was removed.
enum EventUserStatus : int64_t {
    eventStatusNew = 1,
    eventStatusAccepted = 2,
    eventStatusTentative = 3,
    eventStatusDeclined = 4,
    eventStatusRemoved = 6,
};

struct EventRecord {
    int64_t id = 0;
    std::string title;
    std::optional<std::string> description;
    std::optional<std::string> location;
    std::optional<int64_t> start;
    std::optional<int64_t> end;
    bool allDay = false;
    std::optional<int64_t> creatorId;
    std::optional<int64_t> messageId;
    int64_t changedAt = 0;
    int64_t userStatus = eventStatusNew; // of the user the event was read for
};

class EventStore {
public:
    explicit EventStore(Transaction &tx)
        : tx_(tx) {}

    // Upcoming and running events of the user, earliest first, without removed ones.
    std::vector<EventRecord> current(int64_t userId, int64_t now, bool includeDeclined, int limit);
    // Events of the user changed at or after `since`, removed ones included.
    std::vector<EventRecord> changedSince(int64_t userId, int64_t since, bool includeDeclined);
    std::optional<EventRecord> find(int64_t eventId, int64_t userId);
    std::vector<int64_t> invitedUsers(int64_t eventId);

    int64_t insert(const EventRecord &event);
    void invite(int64_t eventId, int64_t userId, int64_t status, int64_t now);
    void remove(int64_t eventId, int64_t now);

private:
    Transaction &tx_;
};
