/*
 * Declares a feed item that is filled once from JSON and then mostly read. Its values stay as
 * parsed, with times as seconds that are converted to local time on request. Only the group count
 * comes from outside: the store sets it after reading, and the badge text follows from it. The
 * creator's user waits in the embedded users until the store takes it.
 */
#pragma once

#include "Entities/EmbeddedUsers.h"
#include "Entities/EntityTime.h"
#include "Entities/IApiEntity.h"
#include "Entities/IListEntity.h"

#include <memory>

class JsonReader;

// One item of the service's notification feed: a message or a task that concerns the user, from
// some creator, read or unread. Some types are signals of the service that are never shown.
class Notification : public IListEntity, public IApiEntity, public EmbeddedUsers {
public:
    static constexpr qint64 firstHiddenType = 1001;
    static constexpr qint64 lastHiddenType = 1098;
    // Both bounds belong to the range: 1001 and 1098 are hidden, 1000 and 1099 are not.
    static bool isHiddenType(qint64 type) { return type >= firstHiddenType && type <= lastHiddenType; }

    // There is no default constructor, so a notification exists only once its JSON could be read;
    // otherwise the error leaves the constructor.
    explicit Notification(const QJsonObject &json);

    void initWithJSONData(const QJsonObject &json) override;

    const QString &title() const { return _title; }
    const std::optional<QString> &creatorImageURL() const { return _creatorImageURL; }
    const std::optional<qint64> &refObjectID() const { return _refObjectID; }
    const std::optional<qint64> &listenerMessageID() const { return _listenerMessageID; }
    const std::optional<qint64> &creationTimestamp() const { return _creationTimestamp; }
    std::optional<QDateTime> creationDate() const { return localDateTimeFromSeconds(_creationTimestamp); }
    const std::optional<qint64> &creatorId() const { return _creatorId; }
    bool isUnread() const { return _isUnread; }
    bool isTask() const { return _isTask; }
    qint64 type() const { return _type; }
    bool isHidden() const { return isHiddenType(_type); }

    // How many notifications the store shows under this one when it groups them.
    int groupCount() const { return _groupCount; }
    // Takes the number unchecked; values below 2 all give an unread notification a badge without
    // text.
    void setGroupCount(int groupCount) { _groupCount = groupCount; }

    qint64 id() const override { return _id; }
    QString mainText() const override;
    std::optional<QString> subText() const override;
    std::optional<QDateTime> mainTime() const override { return creationDate(); }
    std::optional<qint64> sortTimestamp() const override { return _creationTimestamp; }
    std::optional<QString> thumbnailUrl() const override { return _creatorImageURL; }
    QString thumbnailText() const override { return mainText(); }
    std::optional<QString> badgeString() const override;
    std::optional<qint64> messageId() const override { return _messageId; }

private:
    // Needs _type to be set already, and may throw JsonParseError for an unreadable task title.
    void readTitleAndMessageId(const JsonReader &reader);

    qint64 _id = 0;
    QString _title;
    std::optional<QString> _creatorImageURL;
    std::optional<qint64> _refObjectID;
    std::optional<qint64> _listenerMessageID;
    std::optional<qint64> _creationTimestamp;
    std::optional<qint64> _creatorId;
    // Stays unset when neither a message, a task nor a hidden signal names one; the row then has
    // no page to link to.
    std::optional<qint64> _messageId;
    bool _isUnread = false;
    bool _isTask = false;
    qint64 _type = 0;
    // Starts at 1, the notification itself, and is not touched by reading JSON.
    int _groupCount = 1;
};

using NotificationPtr = std::shared_ptr<Notification>;
