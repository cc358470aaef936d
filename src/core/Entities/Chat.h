#pragma once

#include "Entities/EmbeddedUsers.h"
#include "Entities/EntityTime.h"
#include "Entities/IApiEntity.h"
#include "Entities/IListEntity.h"
#include "Entities/Message.h"
#include "Entities/User.h"

#include <QList>
#include <memory>

class JsonReader;

// One conversation of the user, direct (two people) or a group, with the values the chat list
// shows for it. A chat holds member ids and looks the users up in the user directory each time; it
// owns its last message and last reaction. Its members' user objects are handed to the store that
// reads the chat (EmbeddedUsers); a chat without a name of its own is named after them.
class Chat : public IListEntity, public IApiEntity, public EmbeddedUsers {
public:
    // Names of unnamed groups list at most this many members.
    static constexpr int maxNamesInGroupName = 5;
    // Larger unread counts show an ellipsis instead of the number.
    static constexpr qint64 maxBadgeCount = 99;

    Chat() = default;
    explicit Chat(const QJsonObject &jsonData);
    // A direct chat with otherUser that the service does not know yet (id 0). Needs the own user;
    // without it the chat keeps its defaults.
    explicit Chat(const User &otherUser);

    void initWithJSONData(const QJsonObject &json) override;

    const QString &name() const { return _name; }
    const std::optional<QString> &imageURL() const { return _imageURL; }
    bool isGroup() const { return _isGroup; }
    qint64 unreadNotificationsCount() const { return _unreadNotificationsCount; }
    qint64 silentNotificationsCount() const { return _silentNotificationsCount; }
    // False when the chat is muted.
    bool notificationsEnabled() const { return _notificationsEnabled; }
    const MessagePtr &lastMessage() const { return _lastMessage; }
    const MessagePtr &lastReaction() const { return _lastReaction; }
    const QList<qint64> &memberIds() const { return _memberIds; }
    const std::optional<qint64> &lastMessageTimestamp() const { return _lastMessageTimestamp; }
    std::optional<QDateTime> sortDate() const { return localDateTimeFromSeconds(_sortTimestamp); }

    // The other person of a direct chat of two, when the directory knows both.
    UserPtr getOtherUser() const;
    // The members the directory knows, in member order.
    QList<UserPtr> getChatUsers() const;
    // Always replaces the last message; moves the chat's sort time forward only for a newer
    // message that is not a reply.
    void updateLastMessage(const MessagePtr &message);
    void clearNotifications();
    // The newer of the last message and a not deleted last reaction; null without a last message.
    MessagePtr getLatestContent() const;

    qint64 id() const override { return _id; }
    QString mainText() const override { return _name; }
    std::optional<QString> subText() const override;
    std::optional<QDateTime> mainTime() const override;
    std::optional<qint64> sortTimestamp() const override { return _sortTimestamp; }
    std::optional<QString> thumbnailUrl() const override { return _imageURL; }
    QString thumbnailText() const override { return _name; }
    std::optional<QString> badgeString() const override;
    bool badgeUnimportant() const override;

private:
    void readMembers(const JsonReader &reader);
    // Both read the members found in the chat's own JSON: the directory has not met them yet.
    UserPtr otherEmbeddedUser(qint64 ownUserId) const;
    QString _generateGroupName(qint64 ownUserId) const;

    qint64 _id = 0;
    QString _name;
    std::optional<QString> _imageURL;
    bool _isGroup = false;
    qint64 _unreadNotificationsCount = 0;
    qint64 _silentNotificationsCount = 0;
    bool _notificationsEnabled = true;
    MessagePtr _lastMessage;
    MessagePtr _lastReaction;
    QList<qint64> _memberIds;
    std::optional<qint64> _lastMessageTimestamp;
    std::optional<qint64> _sortTimestamp;
};

using ChatPtr = std::shared_ptr<Chat>;
