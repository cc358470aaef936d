#pragma once

#include "Entities/Chat.h"

#include <QAbstractListModel>
#include <QList>
#include <QQmlEngine>

// The rows of the quick switcher: every chat the store holds, most recent activity first, narrowed
// to those whose name holds the typed letters (NameMatch). The chats are read once when the
// switcher opens (`reload`); every letter then only filters the names folded at that moment.
//
// Roles (QML names):
//   chatId         the chat's id
//   name           the chat's name
//   thumbnailUrl   its picture, or empty
//   thumbnailText  source of the initials
//   badgeText      unread count; hasBadge: a badge is shown
class QuickSwitcherModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY queryChanged)
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)

public:
    enum Role {
        ChatIdRole = Qt::UserRole + 1,
        NameRole,
        ThumbnailUrlRole,
        ThumbnailTextRole,
        BadgeTextRole,
        HasBadgeRole
    };

    explicit QuickSwitcherModel(QObject *parent = nullptr);

    const QString &query() const { return _query; }
    void setQuery(const QString &query);

    // Reads the chats again from the store, in its order.
    Q_INVOKABLE void reload();
    // The chats to choose from, in this order, for a store of one's own (the benchmarks).
    void setChats(const QList<ChatPtr> &chats);
    // The chat of a row, or 0 outside the rows.
    Q_INVOKABLE double chatIdAt(int row) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void queryChanged();
    void countChanged();

private:
    struct Entry {
        ChatPtr chat;
        QString foldedName;
    };
    void refilter();

    QString _query;
    QList<Entry> _entries;
    // Indices into _entries of the rows shown.
    QList<int> _shown;
};
