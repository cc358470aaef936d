#include "api/JsonViews.h"

#include "core/Limits.h"
#include "files/FileStore.h"

using nlohmann::json;

namespace {

json optionalValue(const std::optional<int64_t> &value) {
    return value ? json(*value) : json(nullptr);
}

json optionalValue(const std::optional<std::string> &value) {
    return value ? json(*value) : json(nullptr);
}

} // namespace

json JsonViews::user(const UserRecord &user) const {
    return {{"id", user.id},
            {"displayName", user.displayName},
            {"imageURL", optionalValue(user.picture)},
            {"lastOnlineTimestamp", user.lastOnline},
            {"status", user.accountStatus}};
}

json JsonViews::userById(int64_t id) {
    // A chat's member list and its messages tend to name the same people; the cache makes each id
    // cost one query per JsonViews object.
    if (auto cached = users_.find(id); cached != users_.end()) {
        return cached->second;
    }
    const auto record = UserStore(tx_).find(id);
    // An unknown id gives null, and the null is cached too, so asking for it again costs no
    // further query.
    json value = record ? user(*record) : json(nullptr);
    users_.emplace(id, value);
    return value;
}

json JsonViews::attachment(const FileRecord &file) const {
    // imageExt decides the kind: with it fileType is 1 and two picture paths are added below,
    // without it fileType is 2 and both keys are absent.
    json value = {{"filename", file.filename},
                  {"fileHash", file.hash},
                  {"fileType", file.imageExt ? 1 : 2},
                  {"title", file.filename},
                  {"description", nullptr}};
    if (file.imageExt) {
        value["thumbnailURL"] = FileStore::thumbnailPath(file);
        value["imageURL"] = FileStore::imagePath(file);
    }
    return value;
}

json JsonViews::message(const MessageRecord &m, bool withReplies) {
    json value = messageWithoutQuote(m, withReplies);
    // A deleted message does not show its quote. A quoted message that is itself deleted still
    // appears, with blank text, and one that is not found leaves the key out.
    if (m.quoteId && !m.deleted) {
        // One level deep: a quote shows the quoted message, not what that one quoted in turn, so
        // a long chain of quotes costs one lookup, not one per link.
        if (const auto quoted = MessageStore(tx_).find(*m.quoteId)) {
            value["quotedMessage"] = messageWithoutQuote(*quoted, false);
        }
    }
    return value;
}

json JsonViews::messageWithoutQuote(const MessageRecord &m, bool withReplies) {
    json value = {{"id", m.id},
                  {"replyToID", optionalValue(m.replyToId)},
                  {"text", m.deleted ? "" : m.text},
                  {"status", m.deleted ? "deleted" : "old"},
                  {"subject", m.deleted ? "" : m.subject},
                  {"sentTimestamp", m.sent},
                  {"senderID", m.senderId}};
    if (m.chatId) {
        value["conversationID"] = *m.chatId;
    }
    if (m.action && m.actionUserId) {
        const json actionUser = userById(*m.actionUserId);
        const json name = actionUser.is_object() ? actionUser["displayName"] : json("");
        value["action"] = json{{*m.action, name}};
    }
    json attachments = json::array();
    if (!m.deleted) {
        for (const auto &file : MessageStore(tx_).attachments(m.id)) {
            attachments.push_back(attachment(file));
        }
    }
    value["attachments"] = std::move(attachments);
    if (withReplies) {
        // A few replies come along; a message with more carries the counts of all of them instead,
        // and the rest come from its replies call.
        MessageStore messages(tx_);
        auto shown = messages.replies(m.id, 0, static_cast<int>(Limits::maxRepliesPerMessage) + 1);
        if (shown.size() > Limits::maxRepliesPerMessage) {
            shown.resize(Limits::maxRepliesPerMessage);
            const ReplyCounts counts = messages.replyCounts(m.id, Limits::maxReactionTexts);
            json byText = json::array();
            for (const auto &[text, count] : counts.byText) {
                byText.push_back({{"text", text}, {"count", count}});
            }
            value["repliesCount"] = counts.total;
            value["lastReplyID"] = counts.lastId;
            value["reactionCounts"] = std::move(byText);
        }
        json replies = json::array();
        for (const auto &reply : shown) {
            replies.push_back(message(reply));
        }
        value["replies"] = std::move(replies);
    }
    return value;
}

json JsonViews::chat(int64_t chatId) {
    ChatStore chats(tx_);
    const auto record = chats.find(chatId);
    // An unknown chat gives null instead of an error; callers here have checked or created the
    // chat beforehand.
    if (!record) {
        return nullptr;
    }
    json members = json::array();
    // Stands in when the viewer is not in the member list, for example right after leaving; its
    // default counters are then the ones shown.
    MemberRecord viewer{viewerId_};
    for (const auto &member : chats.members(chatId)) {
        members.push_back({{"user", userById(member.userId)}});
        if (member.userId == viewerId_) {
            viewer = member;
        }
    }
    MessageStore messages(tx_);
    const auto last = messages.lastMessage(chatId);
    const auto reaction = messages.lastReaction(chatId);
    // notificationStatus is 2 for a viewer who muted the chat and 1 otherwise. The unread, silent
    // and muted values are the viewer's own, so the same chat gives different JSON for different
    // users.
    json value = {{"id", record->id},
                  {"name", record->name},
                  {"type", record->type},
                  {"imageURL", optionalValue(record->picture)},
                  {"unreadNotificationsCount", viewer.unread},
                  {"silentNotificationsCount", viewer.silent},
                  {"notificationStatus", viewer.muted ? 2 : 1},
                  {"members", std::move(members)},
                  {"lastMessageTimestamp", last ? json(last->sent) : json(nullptr)},
                  {"chatSortTimestamp", record->sortTime}};
    // Readers take these keys as message objects: a chat without one leaves the key out.
    if (last) {
        value["lastMessage"] = message(*last);
    }
    if (reaction) {
        value["lastReaction"] = message(*reaction);
    }
    return value;
}

json JsonViews::event(const EventRecord &e) {
    json value = {{"id", e.id},
                  {"title", e.title},
                  {"description", optionalValue(e.description)},
                  {"location", optionalValue(e.location)},
                  {"startTimestamp", optionalValue(e.start)},
                  {"isAllDayEvent", e.allDay},
                  {"userStatus", e.userStatus}};
    // Without an end the key is absent, whereas a missing start is written as null above.
    if (e.end) {
        value["endTimestamp"] = *e.end;
    }
    if (e.creatorId) {
        // The key is present whenever the event names a creator, but holds null if that user is
        // not found.
        value["creator"] = userById(*e.creatorId);
    }
    if (e.messageId) {
        if (const auto linked = MessageStore(tx_).find(*e.messageId)) {
            value["message"] = message(*linked);
        }
    }
    return value;
}

json JsonViews::notification(const NotificationRecord &n) {
    json value = {{"id", n.id},
                  {"status", n.status},
                  {"creationTimestamp", n.created},
                  {"type", n.type},
                  {"refObjectID", optionalValue(n.refObjectId)},
                  {"listenerMessageID", optionalValue(n.listenerMessageId)}};
    if (n.creatorId) {
        value["creator"] = userById(*n.creatorId);
    }
    if (isHiddenNotificationType(n.type)) {
        // A signal only names what went away; the message itself may be gone.
        if (n.messageId) {
            value["notificationMessageID"] = *n.messageId;
        }
        // Leaves before the task and message lookups, so a hidden notification carries ids only.
        return value;
    }
    // A task takes precedence: a notification with both a task and a message never shows the
    // message, not even when the task is not found.
    if (n.taskId) {
        if (const auto task = NotificationStore(tx_).task(*n.taskId)) {
            value["task"] = {{"id", task->id}, {"title", task->title}};
            value["mainMessageID"] = optionalValue(task->mainMessageId);
        }
    } else if (n.messageId) {
        if (const auto linked = MessageStore(tx_).find(*n.messageId)) {
            value["message"] = message(*linked);
        }
    }
    return value;
}
