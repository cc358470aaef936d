#include "Entities/Chat.h"

#include "Entities/EntityTime.h"
#include "Entities/UserLookup.h"
#include "Json/JsonReader.h"

Chat::Chat(const QJsonObject &jsonData) {
    Chat::initWithJSONData(jsonData);
}

Chat::Chat(const User &otherUser) {
    const qint64 ownUserId = UserLookup::current().ownUserId();
    if (ownUserId == 0) {
        return;
    }
    _name = otherUser.displayName();
    _imageURL = otherUser.imageURL();
    _memberIds = {ownUserId, otherUser.id()};
}

void Chat::initWithJSONData(const QJsonObject &json) {
    const JsonReader reader(json);
    _memberIds.clear();
    _embeddedUsers.clear();
    _id = reader.requiredInteger(QStringLiteral("id"));
    _name = reader.textOr(QStringLiteral("name"), QString());
    _isGroup = reader.isIntegerOrTextOf(QStringLiteral("type"), 1);
    _unreadNotificationsCount =
        reader.optionalInteger(QStringLiteral("unreadNotificationsCount")).value_or(0);
    _silentNotificationsCount =
        reader.optionalInteger(QStringLiteral("silentNotificationsCount")).value_or(0);
    _notificationsEnabled = !reader.isIntegerOrTextOf(QStringLiteral("notificationStatus"), 2);
    readMembers(reader);
    _lastMessage = reader.optionalRecord<Message>(QStringLiteral("lastMessage"));
    _lastReaction = reader.optionalRecord<Message>(QStringLiteral("lastReaction"));
    _lastMessageTimestamp = reader.optionalInteger(QStringLiteral("lastMessageTimestamp"));
    _sortTimestamp = reader.optionalInteger(QStringLiteral("chatSortTimestamp"));

    const qint64 ownUserId = UserLookup::current().ownUserId();
    const UserPtr otherUser = otherEmbeddedUser(ownUserId);
    if (_name.isEmpty()) {
        if (_isGroup) {
            _name = _generateGroupName(ownUserId);
        } else if (otherUser) {
            _name = otherUser->displayName();
        }
    }
    if (otherUser) {
        _imageURL = otherUser->imageURL();
    }
    // A picture of the chat's own wins over the other user's.
    if (const std::optional<QString> imageURL = reader.optionalText(QStringLiteral("imageURL"))) {
        _imageURL = imageURL;
    }
}

// The chat keeps the ids of the members that could be read, and their users for the directory.
void Chat::readMembers(const JsonReader &reader) {
    const QString key = QStringLiteral("members");
    const std::optional<QJsonArray> members = reader.optionalArray(key);
    if (!members) {
        return;
    }
    for (qsizetype index = 0; index < members->size(); ++index) {
        const JsonReader member(JsonReader::objectAt(*members, index, key));
        std::optional<QJsonObject> user;
        try {
            user = member.optionalObject(QStringLiteral("user"));
        } catch (const JsonParseError &error) {
            throw error.inside(QStringLiteral("%1[%2]").arg(key).arg(index));
        }
        if (!user) {
            continue;
        }
        if (const UserPtr parsed = readUser(*user)) {
            _memberIds.append(parsed->id());
            _embeddedUsers.append(parsed);
        }
    }
}

// Unnamed groups are called after their first members, the own user left out.
QString Chat::_generateGroupName(qint64 ownUserId) const {
    QStringList names;
    for (const UserPtr &member : _embeddedUsers) {
        if (names.size() == maxNamesInGroupName) {
            break;
        }
        if (member->id() != ownUserId) {
            names.append(member->displayName());
        }
    }
    return names.join(QStringLiteral(", "));
}

namespace {

// The member of a direct chat of two who is not the own user; 0 for a group, a chat of another size
// or without an own user.
qint64 otherMemberId(bool isGroup, const QList<qint64> &memberIds, qint64 ownUserId) {
    if (isGroup || memberIds.size() != 2 || ownUserId == 0) {
        return 0;
    }
    return memberIds.at(0) == ownUserId ? memberIds.at(1) : memberIds.at(0);
}

} // namespace

UserPtr Chat::otherEmbeddedUser(qint64 ownUserId) const {
    const qint64 otherId = otherMemberId(_isGroup, _memberIds, ownUserId);
    if (otherId == 0) {
        return nullptr;
    }
    // The last one read wins, as in the directory.
    for (auto member = _embeddedUsers.crbegin(); member != _embeddedUsers.crend(); ++member) {
        if ((*member)->id() == otherId) {
            return *member;
        }
    }
    return nullptr;
}

UserPtr Chat::getOtherUser() const {
    const UserLookup &directory = UserLookup::current();
    const qint64 otherId = otherMemberId(_isGroup, _memberIds, directory.ownUserId());
    return otherId == 0 ? nullptr : directory.userById(otherId);
}

QList<UserPtr> Chat::getChatUsers() const {
    const UserLookup &directory = UserLookup::current();
    QList<UserPtr> users;
    for (qint64 memberId : _memberIds) {
        if (const UserPtr user = directory.userById(memberId)) {
            users.append(user);
        }
    }
    return users;
}

void Chat::updateLastMessage(const MessagePtr &message) {
    _lastMessage = message;
    if (!message || message->isReply() || !message->sentTimestamp()) {
        return;
    }
    // A sort time of 100 becomes 120 for a message sent at 120, but stays 100 for one sent at 90;
    // an unset sort time takes any.
    if (!_sortTimestamp || *_sortTimestamp < *message->sentTimestamp()) {
        _sortTimestamp = message->sentTimestamp();
    }
}

void Chat::clearNotifications() {
    _unreadNotificationsCount = 0;
    _silentNotificationsCount = 0;
}

MessagePtr Chat::getLatestContent() const {
    if (!_lastMessage) {
        return nullptr;
    }
    // A missing time counts as 0, and on equal times the message wins over the reaction.
    if (_lastReaction && !_lastReaction->isDeleted() &&
        _lastReaction->sentTimestamp().value_or(0) > _lastMessage->sentTimestamp().value_or(0)) {
        return _lastReaction;
    }
    return _lastMessage;
}

std::optional<QString> Chat::subText() const {
    if (const MessagePtr latest = getLatestContent()) {
        return latest->mainText();
    }
    return std::nullopt;
}

// Shows the last message's time even when that is a reply, which does not move the sort time;
// without one it falls back to the sort time.
std::optional<QDateTime> Chat::mainTime() const {
    if (_lastMessage && _lastMessage->sentTimestamp()) {
        return _lastMessage->sentDate();
    }
    return sortDate();
}

std::optional<QString> Chat::badgeString() const {
    if (_unreadNotificationsCount >= 1) {
        // 99 gives "99" and 100 gives "…". Silent notifications show the ellipsis only when
        // nothing is unread.
        if (_unreadNotificationsCount <= maxBadgeCount) {
            return QString::number(_unreadNotificationsCount);
        }
        return QStringLiteral("…");
    }
    if (_silentNotificationsCount >= 1) {
        return QStringLiteral("…");
    }
    return std::nullopt;
}

bool Chat::badgeUnimportant() const {
    // With 0 unread and 3 silent this is true; a single unread notification makes it false.
    return _unreadNotificationsCount == 0 && _silentNotificationsCount >= 1;
}
