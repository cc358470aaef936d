#pragma once

#include "EntityListSource.h"

#include <QAbstractListModel>
#include <QQmlEngine>
#include <QSet>
#include <QVector>

// The rows of a list screen, read from a store through an EntityListSource. On an update event it
// reads the store again and changes only what changed (removed, moved, inserted and changed rows),
// so the view keeps its scroll position. It also pages: near the end of the list it asks the source
// for older entities, one fetch at a time, until a fetch brings nothing new.
//
// Roles (QML names):
//   entityId          the entity's id
//   mainText          first line
//   dateText          date at the right of the first line; empty without a time
//   subText           second line; subTextSpecial: drawn in the emphasised style
//   untilText         an event's end ("until 6:00 PM"); empty for anything else
//   badgeText         text of the badge; hasBadge: a badge is shown (also with an empty text);
//                     badgeUnimportant: the badge is drawn subdued
//   muted             a chat without notifications (crossed-out bell)
//   thumbnailUrl      picture URL or path; empty without one
//   thumbnailText     source of the initials
//   isAction          a synthetic action row; actionIcon: its icon name
//   isUser            a user row (lower, tighter rows)
class EntityListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(Kind kind READ kind WRITE setKind NOTIFY kindChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
    Q_PROPERTY(bool atEnd READ atEnd NOTIFY atEndChanged)
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Kind { NoKind, Chats, Events, Notifications };
    Q_ENUM(Kind)

    enum Role {
        EntityIdRole = Qt::UserRole + 1,
        MainTextRole,
        DateTextRole,
        SubTextRole,
        SubTextSpecialRole,
        UntilTextRole,
        BadgeTextRole,
        HasBadgeRole,
        BadgeUnimportantRole,
        MutedRole,
        ThumbnailUrlRole,
        ThumbnailTextRole,
        IsActionRole,
        ActionIconRole,
        IsUserRole,
    };

    // Paging starts when less than this many logical pixels are left below the visible part.
    static constexpr qreal pagingDistance = 320;

    explicit EntityListModel(QObject *parent = nullptr);
    ~EntityListModel() override;

    Kind kind() const { return _kind; }
    void setKind(Kind kind);
    // Any other list (the user lists of other screens) brings its own source.
    void setSource(EntityListSource source);

    bool loading() const { return _loading; }
    bool atEnd() const { return _atEnd; }
    int count() const { return int(_rows.size()); }
    ListEntityPtr entityAt(int row) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // Reads the items again and applies the difference to the rows.
    Q_INVOKABLE void refresh();
    // Called on every scroll with the distance from the visible end to the end of the content.
    Q_INVOKABLE void scrolled(qreal remainingDistance);
    // A tap on a row.
    Q_INVOKABLE void activate(int row);

signals:
    void kindChanged();
    void loadingChanged();
    void atEndChanged();
    void countChanged();
    void chatRequested(int chatId);

private:
    struct Row {
        ListEntityPtr entity;
        QVector<QVariant> values; // by role, starting at EntityIdRole
    };
    static Row makeRow(ListEntityPtr entity);

    void registerListeners();
    void unregisterListeners();
    QCoro::Task<> fetchOlder();
    void setLoading(bool loading);
    void setAtEnd(bool atEnd);

    // The steps of refresh, in order; each keeps the model consistent for its views.
    void removeRowsMissingFrom(const QSet<qint64> &wanted);
    void moveRowsInto(const QList<qint64> &order);
    void insertRowsFrom(const QList<Row> &wanted, const QSet<qint64> &kept);
    void updateChangedRows(const QList<Row> &wanted);

    Kind _kind = NoKind;
    EntityListSource _source;
    QList<Row> _rows;
    QList<std::pair<NotifierEvent, NotifierCallback>> _listeners;
    bool _loading = false;
    bool _atEnd = false;
};
