/*
 * Finds, among messages read back from the service, the one an outbox entry has already produced.
 * One loop puts each candidate through all the tests, and no state is kept: the caller passes in
 * the ids used up by earlier entries.
 */
#include "EntityManagers/OutboxReconcile.h"

namespace {
bool sameFiles(const OutboxEntry &entry, const Message &message) {
    const QList<FileAttachment> &attachments = message.attachments();
    if (attachments.size() != entry.files.size())
        return false;
    for (qsizetype index = 0; index < attachments.size(); ++index) {
        // Names are compared by position, so the same files in another order do not match. An
        // attachment without a name counts as an empty name.
        if (attachments.at(index).filename().value_or(QString()) != entry.files.at(index).name)
            return false;
    }
    return true;
}

std::optional<qint64> quoteOf(const Message &message) {
    if (const MessagePtr &quoted = message.quotedMessage())
        return quoted->id();
    return std::nullopt;
}

// The service takes 0 for "none".
std::optional<qint64> positive(const std::optional<qint64> &id) {
    // An entry's 0 becomes nullopt, which is what quoteOf gives for a message without a quote.
    return id && *id > 0 ? id : std::nullopt;
}
} // namespace

MessagePtr OutboxReconcile::sentCopy(const OutboxEntry &entry, const QList<MessagePtr> &messages,
                                     qint64 ownUserId, const QSet<qint64> &taken) {
    const QString text = entry.text.trimmed();
    const qint64 watermark = entry.watermark.value_or(0);
    const std::optional<qint64> quote = positive(entry.quoteId);
    const std::optional<qint64> replyTo = positive(entry.replyToId);
    MessagePtr oldest;
    for (const MessagePtr &message : messages) {
        if (!message || message->id() <= watermark || message->senderID() != ownUserId ||
            taken.contains(message->id()) || message->text().trimmed() != text ||
            quoteOf(*message) != quote || message->replyToID() != replyTo || !sameFiles(entry, *message))
            continue;
        // If 41 and 43 both match, 41 is chosen; once 41 is in taken, a second entry with the same
        // text gets 43.
        if (!oldest || message->id() < oldest->id())
            oldest = message;
    }
    return oldest;
}
