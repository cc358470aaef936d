/*
 * Fills an event from one JSON object and derives its badge from the user's status. The creator's
 * user is only collected here, for the store to take with takeEmbeddedUsers.
 */
#include "Entities/Event.h"

#include "Entities/CreatorReader.h"
#include "Entities/EntityTime.h"
#include "Entities/Message.h"
#include "Json/JsonReader.h"

Event::Event(const QJsonObject &json) {
    // Named with its class because a virtual call in a constructor never reaches an override of a
    // derived class.
    Event::initWithJSONData(json);
}

void Event::initWithJSONData(const QJsonObject &json) {
    const JsonReader reader(json);
    _id = reader.requiredInteger(QStringLiteral("id"));
    _title = reader.textOr(QStringLiteral("title"), QString());
    reader.optionalText(QStringLiteral("description")); // not shown, but must be a text
    _location = reader.optionalText(QStringLiteral("location"));
    _startTimestamp = reader.optionalInteger(QStringLiteral("startTimestamp"));
    // Only a number counts as an end; other kinds of value mean "no end".
    if (reader.isNumber(QStringLiteral("endTimestamp"))) {
        _endTimestamp = reader.optionalInteger(QStringLiteral("endTimestamp"));
    }
    const CreatorInfo creator = readCreator(reader);
    _creatorId = creator.id;
    _creatorImageURL = creator.imageURL;
    if (creator.user) {
        _embeddedUsers.append(creator.user);
    }
    if (const MessagePtr message = reader.optionalRecord<Message>(QStringLiteral("message"))) {
        // An id of 0 or less leaves _messageId unset, so the row links to no message.
        if (message->id() > 0) {
            _messageId = message->id();
        }
    }
    reader.optionalBool(QStringLiteral("isAllDayEvent")); // not used, but must be a boolean
    // An absent key keeps the earlier status; a present one without a usable number gives 0,
    // neither new nor removed.
    if (reader.has(QStringLiteral("userStatus"))) {
        _userStatus = reader.integerFromText(QStringLiteral("userStatus")).value_or(0);
    }
}

std::optional<QString> Event::badgeString() const {
    if (isNewToUser()) {
        return QString();
    }
    return std::nullopt;
}
