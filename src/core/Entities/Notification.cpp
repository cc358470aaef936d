/*
 * Reads a notification from JSON and derives its row: the creator's name as main text, the title
 * below it, and a badge while it is unread. The creator's name is looked up at each call, whereas
 * the picture address is kept from the JSON.
 */
#include "Entities/Notification.h"

#include "Entities/CreatorReader.h"
#include "Entities/EntityTime.h"
#include "Entities/Message.h"
#include "Entities/UserLookup.h"
#include "Json/JsonReader.h"

Notification::Notification(const QJsonObject &json) {
    Notification::initWithJSONData(json);
}

void Notification::initWithJSONData(const QJsonObject &json) {
    const JsonReader reader(json);
    _id = reader.requiredInteger(QStringLiteral("id"));
    _isUnread = reader.isIntegerOrTextOf(QStringLiteral("status"), 0);
    _creationTimestamp = reader.optionalInteger(QStringLiteral("creationTimestamp"));
    const CreatorInfo creator = readCreator(reader);
    _creatorId = creator.id;
    _creatorImageURL = creator.imageURL;
    if (creator.user) {
        _embeddedUsers.append(creator.user);
    }
    // Must come before readTitleAndMessageId, whose last branch asks whether the type is hidden.
    if (reader.has(QStringLiteral("type"))) {
        _type = reader.integerFromText(QStringLiteral("type")).value_or(0);
    }
    _refObjectID = reader.integerFromText(QStringLiteral("refObjectID"));
    _listenerMessageID = reader.integerFromText(QStringLiteral("listenerMessageID"));
    readTitleAndMessageId(reader);
}

// The title and the linked message come from the first of: the message the notification is about,
// the task it is about, or (for the service's hidden signals) the message id it names.
void Notification::readTitleAndMessageId(const JsonReader &reader) {
    if (const MessagePtr message = reader.optionalRecord<Message>(QStringLiteral("message"))) {
        if (message->id() > 0) {
            _messageId = message->id();
        }
        // The subject goes before the text; with both empty the title keeps its value.
        if (!message->subject().isEmpty()) {
            _title = message->subject();
        } else if (!message->text().isEmpty()) {
            _title = message->text();
        }
        _title = _title.trimmed();
    } else if (const std::optional<QJsonObject> task = reader.optionalObject(QStringLiteral("task"))) {
        _isTask = true;
        try {
            _title = JsonReader(*task).textOr(QStringLiteral("title"), _title);
        } catch (const JsonParseError &error) {
            throw error.inside(QStringLiteral("task"));
        }
        // Read from the notification itself, not from the task object inside it.
        _messageId = reader.integerFromText(QStringLiteral("mainMessageID"));
    } else if (reader.has(QStringLiteral("notificationMessageID")) && isHiddenType(_type)) {
        _messageId = reader.integerFromText(QStringLiteral("notificationMessageID"));
    }
}

QString Notification::mainText() const {
    // Without a creator known to the directory the main text is empty, and so is thumbnailText,
    // which uses it.
    if (const UserPtr creator = UserLookup::current().findUser(_creatorId)) {
        return creator->displayName();
    }
    return QString();
}

std::optional<QString> Notification::subText() const {
    if (_isTask) {
        return QStringLiteral("🔨 ") + _title;
    }
    return _title;
}

std::optional<QString> Notification::badgeString() const {
    if (!_isUnread) {
        return std::nullopt;
    }
    // A single unread notification gets a badge without text; a count of 3 shows "3". Once read,
    // the count no longer matters.
    if (_groupCount < 2) {
        return QString();
    }
    return QString::number(_groupCount);
}
