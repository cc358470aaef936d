#pragma once

#include "Store/StoreRecords.h"

#include <QAbstractListModel>
#include <QQmlEngine>

// The chat's messages that the service has not confirmed yet, oldest first: drawn below the
// chat's messages as bubbles that say "Sending…", or "Not sent" with Retry and Delete for one the
// service refused. A message leaves this list when the service's answer puts it among the others.
//
// Roles (QML names): localId, text, richText, failed, statusText, hasQuote, quoteRichText, files
// (per file: name, with the clip).
class PendingMessagesModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Part of a ChatController")

public:
    enum Role {
        LocalIdRole = Qt::UserRole + 1,
        TextRole,
        RichTextRole,
        FailedRole,
        StatusTextRole,
        HasQuoteRole,
        QuoteRichTextRole,
        FilesRole,
    };

    explicit PendingMessagesModel(QObject *parent = nullptr);

    void setChatId(qint64 chatId);
    qint64 chatId() const { return _chatId; }

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    Q_INVOKABLE void retry(const QString &localId);
    Q_INVOKABLE void remove(const QString &localId);

private:
    void reload(qint64 chatId);

    qint64 _chatId = 0;
    QList<OutboxEntry> _entries;
};
