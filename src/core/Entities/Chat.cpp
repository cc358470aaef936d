/*
 * Fills a chat from JSON or from another user, and derives from its fields what the chat list
 * shows. Reading JSON also puts the members into the shared user directory, and later lookups of
 * names and users go through that directory by id. The name and picture of a direct chat come from
 * the other member when the JSON has none.
 */
#include "Entities/Chat.h"

#include "Entities/EntityTime.h"
#include "EntityManagers/UserManager.h"
#include "Json/JsonReader.h"

Chat::Chat(const QJsonObject &jsonData) {
    Chat::initWithJSONData(jsonData);
}

Chat::Chat(const User &otherUser) {
    const UserPtr &ownUser = UserManager::defaultManager().ownUser();
    if (!ownUser) {
        return;
    }
    _name = otherUser.displayName();
    _imageURL = otherUser.imageURL();
    // Own id first, then the other; two ids and _isGroup left false are what getOtherUser() needs.
    _memberIds = {ownUser->id(), otherUser.id()};
}

void Chat::initWithJSONData(const QJsonObject &json) {
    const JsonReader reader(json);
    // readMembers() only appends, so filling the same chat again would otherwise list its members
    // twice.
    _memberIds.clear();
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

    // Has to follow readMembers() and the reading of _isGroup, since getOtherUser() depends on
    // both and on the users now in the directory.
    const UserPtr otherUser = getOtherUser();
    if (_name.isEmpty()) {
        if (_isGroup) {
            _name = _generateGroupName();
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

// Members go into the user directory; the chat keeps the ids of those the directory could read.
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
            // Adds the position to the error, so a bad user in the third member is reported inside
            // "members[2]".
            throw error.inside(QStringLiteral("%1[%2]").arg(key).arg(index));
        }
        if (!user) {
            continue;
        }
        // A user the directory cannot read is left out without failing the chat, so _memberIds may
        // be shorter than the array.
        if (const UserPtr parsed = UserManager::defaultManager().parseUser(*user)) {
            _memberIds.append(parsed->id());
        }
    }
}

// Unnamed groups are called after their first members, the own user left out.
QString Chat::_generateGroupName() const {
    const UserManager &directory = UserManager::defaultManager();
    const qint64 ownId = directory.ownUserId();
    QStringList names;
    for (qint64 memberId : _memberIds) {
        // Counts names rather than ids, so the own user and unknown members do not use up the
        // limit.
        if (names.size() == maxNamesInGroupName) {
            break;
        }
        if (memberId == ownId) {
            continue;
        }
        if (const UserPtr user = directory.getById(memberId)) {
            names.append(user->displayName());
        }
    }
    return names.join(QStringLiteral(", "));
}

UserPtr Chat::getOtherUser() const {
    const UserManager &directory = UserManager::defaultManager();
    const UserPtr &ownUser = directory.ownUser();
    // The size check also covers a direct chat with an unreadable member: one id is left, and
    // there is no other user to return.
    if (_isGroup || _memberIds.size() != 2 || !ownUser) {
        return nullptr;
    }
    // With own id 7, both {7, 9} and {9, 7} give 9.
    const qint64 candidate = _memberIds.at(0) == ownUser->id() ? _memberIds.at(1) : _memberIds.at(0);
    return directory.getById(candidate);
}

QList<UserPtr> Chat::getChatUsers() const {
    const UserManager &directory = UserManager::defaultManager();
    QList<UserPtr> users;
    for (qint64 memberId : _memberIds) {
        if (const UserPtr user = directory.getById(memberId)) {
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
