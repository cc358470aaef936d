#pragma once

#include "EntityListSource.h"
#include "KeyedRowsModel.h"

#include <QQmlEngine>

// The rows of a list screen, read from a store through an EntityListSource. On an update it reads
// the store's order again and changes only what changed (removed, moved, inserted rows, and the
// roles of rows whose entity changed), so the view keeps its scroll position; texts are formatted
// only for the rows a view shows. It also pages: near the end of the list it asks the source for
// older entities, one fetch at a time, until a fetch brings nothing new.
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
class EntityListModel : public KeyedRowsModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(Kind kind READ kind WRITE setKind NOTIFY kindChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
    Q_PROPERTY(bool atEnd READ atEnd NOTIFY atEndChanged)
    // Only rows whose main text holds these letters (NameMatch); empty: every row.
    Q_PROPERTY(QString filterText READ filterText WRITE setFilterText NOTIFY filterTextChanged)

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
    const QString &filterText() const { return _filterText; }
    void setFilterText(const QString &text);

    QHash<int, QByteArray> roleNames() const override;

    // Reads the items again and applies the difference to the rows; any row may have changed.
    Q_INVOKABLE void refresh();
    // Called on every scroll with the distance from the visible end to the end of the content.
    Q_INVOKABLE void scrolled(qreal remainingDistance);
    // A tap on a row.
    Q_INVOKABLE void activate(int row);

signals:
    void kindChanged();
    void loadingChanged();
    void atEndChanged();
    void filterTextChanged();

protected:
    QVector<QVariant> formatRow(const Row &row) const override;

private:
    // Reads the items again; rows whose entity is another object, or whose id is in `changed`, are
    // formatted again, or every row when `anyRowMayHaveChanged`.
    void update(const QSet<qint64> &changed, bool anyRowMayHaveChanged);
    void registerListeners();
    void unregisterListeners();
    QCoro::Task<> fetchOlder();
    void setLoading(bool loading);
    void setAtEnd(bool atEnd);

    Kind _kind = NoKind;
    EntityListSource _source;
    QList<std::pair<NotifierEvent, NotifierCallback>> _listeners;
    QMetaObject::Connection _changes;
    bool _loading = false;
    bool _atEnd = false;
    QString _filterText;
    QString _foldedFilter;
};
