/*
 * Reads a message from JSON and answers what a list row shows for it. The plain values come first,
 * then four helpers each read one nested part. They differ in how they fail: an unreadable action
 * fails the whole message, while a bad quote, attachment or reply count is logged and costs only
 * that part. Sender name and picture are not stored; they are looked up in the user directory by
 * sender id at each call.
 */
#include "Entities/Message.h"

#include "Entities/EntityTime.h"
#include "Entities/UserLookup.h"
#include "Logging/LogCategories.h"
#include "Json/JsonReader.h"

Message::Message(const QJsonObject &json) {
    Message::initWithJSONData(json);
}

void Message::initWithJSONData(const QJsonObject &json) {
    const JsonReader reader(json);
    // Read before the nested parts, because their warnings print _id to tell which message lost
    // something.
    _id = reader.requiredInteger(QStringLiteral("id"));
    _replyToID = reader.optionalPositiveInteger(QStringLiteral("replyToID"));
    _text = reader.textOr(QStringLiteral("text"), QString());
    // Without a status in the JSON the member keeps its initial "old"; assigning the result
    // directly would clear it.
    if (const std::optional<QString> status = reader.optionalText(QStringLiteral("status"))) {
        _status = status;
    }
    _subject = reader.textOr(QStringLiteral("subject"), QString());
    _sentTimestamp = reader.optionalInteger(QStringLiteral("sentTimestamp"));
    // 0 stands for a message without a sender.
    _senderID = reader.optionalInteger(QStringLiteral("senderID")).value_or(0);
    readQuotedMessage(json);
    readAction(json);
    readAttachments(json);
    readReplySummary(json);
}

void Message::readAction(const QJsonObject &json) {
    const std::optional<QJsonObject> action = JsonReader(json).optionalObject(QStringLiteral("action"));
    if (!action) {
        return;
    }
    try {
        const JsonReader actionReader(*action);
        // "add" is tried first, so an action holding both keys counts as an addition. With neither
        // key the type stays unset and the message is no membership notice.
        if (const std::optional<QString> added = actionReader.optionalText(QStringLiteral("add"))) {
            _actionType = actionAdd;
            _actionUserName = added;
        } else if (const std::optional<QString> removed =
                       actionReader.optionalText(QStringLiteral("remove"))) {
            _actionType = actionRemove;
            _actionUserName = removed;
        }
    } catch (const JsonParseError &error) {
        // Passed on with the place of the error added, since the nested reader knows only the
        // inner object. No helper catches it, so the caller drops the message.
        throw error.inside(QStringLiteral("action"));
    }
}

// A quote that cannot be read costs only the quote, never the message that carries it.
void Message::readQuotedMessage(const QJsonObject &json) {
    try {
        _quotedMessage = JsonReader(json).optionalRecord<Message>(QStringLiteral("quotedMessage"));
    } catch (const JsonParseError &error) {
        qCWarning(lcStore).noquote() << "message" << _id << "left out its quoted message:" << error.what();
        _quotedMessage = nullptr;
    }
}

// Attachments are read in order up to the first one that cannot be read; that one and the rest
// are left out, the ones before it stay.
void Message::readAttachments(const QJsonObject &json) {
    // The loop below appends, so a second read would otherwise add to the old list.
    _attachments.clear();
    try {
        const std::optional<QJsonArray> list = JsonReader(json).optionalArray(QStringLiteral("attachments"));
        if (!list) {
            return;
        }
        for (qsizetype index = 0; index < list->size(); ++index) {
            const QJsonObject object = JsonReader::objectAt(*list, index, QStringLiteral("attachments"));
            try {
                _attachments.append(FileAttachment(object));
            } catch (const JsonParseError &error) {
                // Lands in the outer catch of this method, which ends the loop. With four
                // attachments and the third unreadable, the log names attachments[2] and the first
                // two stay.
                throw error.inside(QStringLiteral("attachments[%1]").arg(index));
            }
        }
    } catch (const JsonParseError &error) {
        qCWarning(lcStore).noquote() << "message" << _id << "left out attachments:" << error.what();
    }
}

// Counts that cannot be read cost only the counts: the message then shows the replies it holds.
void Message::readReplySummary(const QJsonObject &json) {
    _replySummary.reset();
    const JsonReader reader(json);
    try {
        const std::optional<QJsonArray> counts = reader.optionalArray(QStringLiteral("reactionCounts"));
        // The counts decide whether there is a summary at all: without them repliesCount and
        // lastReplyID are not even read.
        if (!counts) {
            return;
        }
        // Filled apart from the member and moved over only after the last entry was read. One bad
        // entry thus leaves no summary, never one with part of the counts.
        ReplySummary summary;
        summary.total = reader.optionalInteger(QStringLiteral("repliesCount")).value_or(0);
        summary.lastReplyId = reader.optionalInteger(QStringLiteral("lastReplyID")).value_or(0);
        for (qsizetype index = 0; index < counts->size(); ++index) {
            const JsonReader entry(JsonReader::objectAt(*counts, index, QStringLiteral("reactionCounts")));
            summary.counts.append({entry.textOr(QStringLiteral("text"), QString()),
                                   entry.requiredInteger(QStringLiteral("count"))});
        }
        _replySummary = std::move(summary);
    } catch (const JsonParseError &error) {
        qCWarning(lcStore).noquote() << "message" << _id << "left out its reply counts:" << error.what();
    }
}

bool Message::isDeleted() const {
    // An unset status compares unequal, so it means not deleted.
    return _status == QLatin1String("deleted");
}

std::optional<FileAttachment> Message::mainFileAttachment() const {
    if (_attachments.isEmpty()) {
        return std::nullopt;
    }
    return _attachments.first();
}

QList<FileAttachment> Message::imageAttachments() const {
    QList<FileAttachment> images;
    for (const FileAttachment &attachment : _attachments) {
        if (attachment.isImage()) {
            images.append(attachment);
        }
    }
    return images;
}

QList<FileAttachment> Message::nonImageAttachments() const {
    QList<FileAttachment> files;
    for (const FileAttachment &attachment : _attachments) {
        if (!attachment.isImage()) {
            files.append(attachment);
        }
    }
    return files;
}

// The first that applies wins: the text, then the membership notice, then the first attachment. A
// notice without text that added "Ann" gives "+ Ann"; a message with nothing to show gives an
// empty string.
QString Message::mainText() const {
    if (!_text.isEmpty()) {
        return _text;
    }
    if (_actionType == actionAdd) {
        return QStringLiteral("+ ") + _actionUserName.value_or(QString());
    }
    if (_actionType == actionRemove) {
        return QStringLiteral("- ") + _actionUserName.value_or(QString());
    }
    if (!_actionType) {
        if (const std::optional<FileAttachment> attachment = mainFileAttachment()) {
            return QStringLiteral("📎 ") + attachment->filename().value_or(QString());
        }
    }
    return QString();
}

std::optional<QString> Message::thumbnailUrl() const {
    // A sender the directory does not know gives no picture, and thumbnailText is then empty too.
    if (const UserPtr sender = UserLookup::current().userById(_senderID)) {
        return sender->imageURL();
    }
    return std::nullopt;
}

QString Message::thumbnailText() const {
    if (const UserPtr sender = UserLookup::current().userById(_senderID)) {
        return sender->displayName();
    }
    return QString();
}
