/*
 * Serves the view a snapshot of one chat's outbox entries. Retry and remove go straight to the
 * outbox manager and leave the rows as they are; the rows follow when its entriesChanged signal
 * makes the model read the entries again. Texts, quotes and colours are worked out on each data()
 * call and not kept.
 */
#include "PendingMessagesModel.h"

#include "EntityManagers/MessageManager.h"
#include "EntityManagers/OutboxManager.h"
#include "Settings/SettingsManager.h"
#include "TextWithLinks.h"

#include <QVariantMap>

PendingMessagesModel::PendingMessagesModel(QObject *parent)
    : QAbstractListModel(parent) {
    connect(&OutboxManager::defaultManager(), &OutboxManager::entriesChanged, this,
            &PendingMessagesModel::reload);
}

void PendingMessagesModel::setChatId(qint64 chatId) {
    // Set before the reload, which ignores every id but the current one.
    _chatId = chatId;
    reload(chatId);
}

// The list is short (what waits for one chat): it is read again whole.
void PendingMessagesModel::reload(qint64 chatId) {
    // The outbox reports changes for whichever chat they concern; those of other chats must not
    // reset this view.
    if (chatId != _chatId)
        return;
    beginResetModel();
    // The list may only be replaced between the begin and end of the reset, or attached views
    // would hold indexes to rows that are gone. Chat id 0 gives an empty list without asking the
    // outbox.
    _entries = _chatId == 0 ? QList<OutboxEntry>() : OutboxManager::defaultManager().entries(_chatId);
    endResetModel();
}

int PendingMessagesModel::rowCount(const QModelIndex &parent) const {
    // The list is flat: a valid parent is a row, and rows have no children.
    return parent.isValid() ? 0 : int(_entries.size());
}

QVariant PendingMessagesModel::data(const QModelIndex &index, int role) const {
    if (!index.isValid() || index.row() >= _entries.size())
        return {};
    const OutboxEntry &entry = _entries.at(index.row());
    const ATheme &theme = *SettingsManager::theme();
    switch (role) {
    case LocalIdRole:
        return entry.localId;
    case TextRole:
        return entry.text;
    case RichTextRole:
        return TextWithLinks::toRichText(entry.text, theme.getTextColor(ATheme::TextStyles::chatMessageLink));
    case FailedRole:
        return entry.state == OutboxState::failed;
    case StatusTextRole:
        // Every state other than failed reads as still sending.
        return entry.state == OutboxState::failed ? tr("Not sent") : tr("Sending…");
    case HasQuoteRole:
        // A missing quote id counts as 0, so both mean that there is no quote.
        return entry.quoteId.value_or(0) > 0;
    case QuoteRichTextRole: {
        // The quoted message is looked up in the message store by the entry's own chat. When it is
        // not found the text is empty, although hasQuote still says true.
        const MessagePtr quoted = MessageManager::defaultManager().getMessage(entry.chatId, entry.quoteId);
        return quoted
                   ? TextWithLinks::styledSpan(quoted->text(), theme.getStyle(ATheme::TextStyles::chatQuote))
                   : QString();
    }
    case FilesRole: {
        QVariantList files;
        for (const OutboxFile &file : entry.files)
            files.append(QVariantMap{{QStringLiteral("name"), QStringLiteral("📎 ") + file.name}});
        return files;
    }
    default:
        return {};
    }
}

QHash<int, QByteArray> PendingMessagesModel::roleNames() const {
    return {
        {LocalIdRole, "localId"},
        {TextRole, "text"},
        {RichTextRole, "richText"},
        {FailedRole, "failed"},
        {StatusTextRole, "statusText"},
        {HasQuoteRole, "hasQuote"},
        {QuoteRichTextRole, "quoteRichText"},
        {FilesRole, "files"},
    };
}

void PendingMessagesModel::retry(const QString &localId) {
    OutboxManager::defaultManager().retry(localId);
}

void PendingMessagesModel::remove(const QString &localId) {
    OutboxManager::defaultManager().remove(localId);
}
