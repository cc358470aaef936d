#pragma once

#include "Entities/Attachments/FileAttachment.h"
#include "Entities/EntityTime.h"
#include "Entities/IApiEntity.h"
#include "Entities/IListEntity.h"

#include <QList>
#include <QString>
#include <memory>
#include <optional>
#include <utility>

// Declared ahead so that MessagePtr exists before the class body, where a message holds its quoted
// message through that same pointer type.
class Message;
using MessagePtr = std::shared_ptr<Message>;

// What a message of a page carries instead of all its replies when it has more than come with it:
// how many there are, the last one's id, and the most given texts with their counts.
struct ReplySummary {
    qint64 total = 0;
    qint64 lastReplyId = 0;
    QList<std::pair<QString, qint64>> counts;
};

// One message of a chat. Two special forms: a reply (replyToID set; the chat screens use replies
// as emoji reactions) and a membership notice (actionType set: a user was added to or removed
// from a group). A message owns its attachments and its quoted message.
class Message : public IListEntity, public IApiEntity {
public:
    // These two values are assigned by readAction according to the key found in the JSON; they are
    // not read from it.
    static constexpr qint64 actionAdd = 10;
    static constexpr qint64 actionRemove = 11;

    Message() = default;
    explicit Message(const QJsonObject &json);

    void initWithJSONData(const QJsonObject &json) override;

    const QString &text() const { return _text; }
    const QString &subject() const { return _subject; }
    const std::optional<QString> &status() const { return _status; }
    const std::optional<qint64> &sentTimestamp() const { return _sentTimestamp; }
    const std::optional<qint64> &replyToID() const { return _replyToID; }
    std::optional<QDateTime> sentDate() const { return localDateTimeFromSeconds(_sentTimestamp); }
    qint64 senderID() const { return _senderID; }
    const std::optional<qint64> &actionType() const { return _actionType; }
    const std::optional<QString> &actionUserName() const { return _actionUserName; }
    const QList<FileAttachment> &attachments() const { return _attachments; }
    const MessagePtr &quotedMessage() const { return _quotedMessage; }
    const std::optional<ReplySummary> &replySummary() const { return _replySummary; }

    bool isDeleted() const;
    bool isReply() const { return _replyToID.has_value(); }
    std::optional<FileAttachment> mainFileAttachment() const;
    QList<FileAttachment> imageAttachments() const;
    QList<FileAttachment> nonImageAttachments() const;

    qint64 id() const override { return _id; }
    QString mainText() const override;
    // The optional always holds a value: a message without a subject gives an empty text, not an
    // empty optional.
    std::optional<QString> subText() const override { return _subject; }
    std::optional<QDateTime> mainTime() const override { return sentDate(); }
    std::optional<qint64> sortTimestamp() const override { return _sentTimestamp; }
    std::optional<QString> thumbnailUrl() const override;
    QString thumbnailText() const override;
    std::optional<qint64> messageId() const override { return _id; }

private:
    void readAction(const QJsonObject &json);
    void readQuotedMessage(const QJsonObject &json);
    void readAttachments(const QJsonObject &json);
    void readReplySummary(const QJsonObject &json);

    qint64 _id = 0;
    QString _text;
    QString _subject;
    std::optional<QString> _status = QStringLiteral("old");
    std::optional<qint64> _sentTimestamp;
    std::optional<qint64> _replyToID;
    qint64 _senderID = 0;
    std::optional<qint64> _actionType;
    std::optional<QString> _actionUserName;
    QList<FileAttachment> _attachments;
    MessagePtr _quotedMessage;
    std::optional<ReplySummary> _replySummary;
};
