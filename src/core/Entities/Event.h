#pragma once

#include "Entities/EmbeddedUsers.h"
#include "Entities/EntityTime.h"
#include "Entities/IApiEntity.h"
#include "Entities/IListEntity.h"

#include <memory>

// A calendar entry of the user: an appointment with start, end, place and the user's status for it.
class Event : public IListEntity, public IApiEntity, public EmbeddedUsers {
public:
    // userStatus values with a meaning: new to the user (a badge without text, counted as unread,
    // may raise a desktop notification), and withdrawn (the store removes the event and its reminder).
    static constexpr qint64 statusNew = 1;
    static constexpr qint64 statusRemoved = 6;

    Event() = default;
    explicit Event(const QJsonObject &json);

    void initWithJSONData(const QJsonObject &json) override;

    const QString &title() const { return _title; }
    const std::optional<QString> &creatorImageURL() const { return _creatorImageURL; }
    const std::optional<QString> &location() const { return _location; }
    const std::optional<qint64> &startTimestamp() const { return _startTimestamp; }
    const std::optional<qint64> &endTimestamp() const { return _endTimestamp; }
    std::optional<QDateTime> startDate() const { return localDateTimeFromSeconds(_startTimestamp); }
    std::optional<QDateTime> endDate() const { return localDateTimeFromSeconds(_endTimestamp); }
    const std::optional<qint64> &creatorId() const { return _creatorId; }
    qint64 userStatus() const { return _userStatus; }

    bool isNewToUser() const { return _userStatus == statusNew; }
    bool isRemoved() const { return _userStatus == statusRemoved; }

    qint64 id() const override { return _id; }
    QString mainText() const override { return _title; }
    std::optional<QString> subText() const override { return _location; }
    std::optional<QDateTime> mainTime() const override { return startDate(); }
    std::optional<qint64> sortTimestamp() const override { return _startTimestamp; }
    std::optional<QString> thumbnailUrl() const override { return _creatorImageURL; }
    QString thumbnailText() const override { return _title; }
    std::optional<QString> badgeString() const override;
    std::optional<qint64> messageId() const override { return _messageId; }

private:
    qint64 _id = 0;
    QString _title;
    std::optional<QString> _creatorImageURL;
    std::optional<QString> _location;
    std::optional<qint64> _startTimestamp;
    std::optional<qint64> _endTimestamp;
    std::optional<qint64> _creatorId;
    std::optional<qint64> _messageId;
    qint64 _userStatus = 0;
};

using EventPtr = std::shared_ptr<Event>;
