/*
 * Turns an EntityListSource into the rows of a list view. Choosing a kind or a source swaps the
 * listeners and reads the items; from then on each store event, filter change or refresh ends in
 * update(), which builds the wanted rows and leaves the comparison with the current ones to the
 * base class. Scrolling near the end starts fetchOlder(), whose new entities do not come back as a
 * result but through the store and its change events. The loading and atEnd flags keep fetches
 * from overlapping or repeating without need.
 */
#include "EntityListModel.h"

#include "Entities/ListAction.h"
#include "Entities/User.h"
#include "EntityListSources.h"
#include "EntityManagers/DetachedTask.h"
#include "EventBus/NotifierManager.h"
#include "ListItemTexts.h"
#include "Logging/LogCategories.h"
#include "NameMatch.h"

#include <QPointer>
#include <QSet>

EntityListModel::EntityListModel(QObject *parent)
    : KeyedRowsModel(EntityIdRole, MainTextRole, parent) {}

// The registered callbacks hold a bare `this`, so they must be gone before the object is.
EntityListModel::~EntityListModel() {
    unregisterListeners();
}

void EntityListModel::setKind(Kind kind) {
    if (kind == _kind) {
        return;
    }
    _kind = kind;
    switch (kind) {
    case Chats:
        setSource(chatListSource());
        break;
    case Events:
        setSource(eventListSource());
        break;
    case Notifications:
        setSource(notificationListSource());
        break;
    case NoKind:
        setSource({});
        break;
    }
    emit kindChanged();
}

// The old listeners go first, since they belong to the source being replaced. The end flag is
// cleared because it described the old store.
void EntityListModel::setSource(EntityListSource source) {
    unregisterListeners();
    _source = std::move(source);
    registerListeners();
    setAtEnd(false);
    refresh();
}

void EntityListModel::registerListeners() {
    NotifierManager &notifier = NotifierManager::defaultManager();
    // One callback serves all update events. Each pair is kept in _listeners because removal needs
    // the same event and callback again.
    const NotifierCallback onUpdate = makeNotifierCallback([this] {
        // New data may mean more to page through.
        setAtEnd(false);
        refresh();
    });
    for (NotifierEvent event : std::as_const(_source.updateEvents)) {
        _listeners.append({event, onUpdate});
    }
    _listeners.append(_source.extraListeners);
    for (const auto &[event, callback] : std::as_const(_listeners)) {
        notifier.addListener(event, callback);
    }
    if (_source.connectChanges) {
        _changes = _source.connectChanges(this, [this](const QList<qint64> &ids) {
            setAtEnd(false);
            // An empty id list means that the store cannot name the changes, so every row is
            // formatted again.
            update(QSet<qint64>(ids.begin(), ids.end()), ids.isEmpty());
        });
    }
}

void EntityListModel::unregisterListeners() {
    NotifierManager &notifier = NotifierManager::defaultManager();
    for (const auto &[event, callback] : std::as_const(_listeners)) {
        notifier.removeListener(event, callback);
    }
    _listeners.clear();
    // Harmless when the source had no connectChanges: disconnecting an empty connection does
    // nothing.
    disconnect(_changes);
}

// The values stand in the order of the Role enum, starting at EntityIdRole; a new role needs the
// same position in both.
QVector<QVariant> EntityListModel::formatRow(const Row &row) const {
    const IListEntity &e = *row.entity;
    const ListSubLine sub = ListItemTexts::subLine(e);
    // Absent means no badge, while an empty string still means a badge without text, hence the two
    // separate roles.
    const auto badge = e.badgeString();
    const auto *action = dynamic_cast<const ListAction *>(&e);
    return {
        e.id(),
        e.mainText(),
        ListItemTexts::dateText(e),
        sub.text,
        sub.special,
        ListItemTexts::untilText(e),
        badge.value_or(QString()),
        badge.has_value(),
        e.badgeUnimportant(),
        ListItemTexts::isMuted(e),
        e.thumbnailUrl().value_or(QString()),
        e.thumbnailText(),
        action != nullptr,
        action ? action->icon() : QString(),
        dynamic_cast<const User *>(&e) != nullptr,
    };
}

QHash<int, QByteArray> EntityListModel::roleNames() const {
    return {
        {EntityIdRole, "entityId"},
        {MainTextRole, "mainText"},
        {DateTextRole, "dateText"},
        {SubTextRole, "subText"},
        {SubTextSpecialRole, "subTextSpecial"},
        {UntilTextRole, "untilText"},
        {BadgeTextRole, "badgeText"},
        {HasBadgeRole, "hasBadge"},
        {BadgeUnimportantRole, "badgeUnimportant"},
        {MutedRole, "muted"},
        {ThumbnailUrlRole, "thumbnailUrl"},
        {ThumbnailTextRole, "thumbnailText"},
        {IsActionRole, "isAction"},
        {ActionIconRole, "actionIcon"},
        {IsUserRole, "isUser"},
    };
}

void EntityListModel::refresh() {
    update({}, true);
}

void EntityListModel::setFilterText(const QString &text) {
    if (text == _filterText) {
        return;
    }
    _filterText = text;
    // Folded once here rather than for each row. The filter ignores outer spaces, so text of
    // spaces alone shows every row.
    _foldedFilter = NameMatch::folded(text.trimmed());
    refresh();
    emit filterTextChanged();
}

// Without an `items` function the wanted list stays empty, which is how an empty source clears the
// rows.
void EntityListModel::update(const QSet<qint64> &changed, bool anyRowMayHaveChanged) {
    QList<Row> wanted;
    QSet<qint64> ids;
    if (_source.items) {
        const QList<ListEntityPtr> items = _source.items();
        wanted.reserve(items.size());
        for (const ListEntityPtr &entity : items) {
            // The stores key by id, so a second entity with the same id would be a fault upstream.
            if (!_foldedFilter.isEmpty() && entity &&
                !NameMatch::foldedContains(NameMatch::folded(entity->mainText()), _foldedFilter)) {
                continue;
            }
            // Null entities are dropped, and of two with the same id the first wins, so that ids
            // stay unique as row keys.
            if (entity && !ids.contains(entity->id())) {
                ids.insert(entity->id());
                wanted.append(Row{entity->id(), entity, {}});
            }
        }
    }
    applyRows(std::move(wanted), changed, anyRowMayHaveChanged);
}

void EntityListModel::scrolled(qreal remainingDistance) {
    if (remainingDistance > pagingDistance) {
        return;
    }
    // An empty list cannot page, because the fetch starts from the last row.
    if (!_source.lastItemHandler || _loading || _atEnd || count() == 0) {
        return;
    }
    // Set before the coroutine starts, so further scroll events return above while it runs.
    setLoading(true);
    startDetached(fetchOlder(), QStringLiteral("fetching older items"));
}

QCoro::Task<> EntityListModel::fetchOlder() {
    const QPointer<EntityListModel> self(this);
    // Copies: the source may be replaced while the fetch runs.
    const auto fetch = _source.lastItemHandler;
    const auto countSource = _source.count;
    const ListEntityPtr last = entityAt(count() - 1);
    // A failed fetch counts as the end too; scrolling then starts no new fetch until an update or
    // a new source clears the flag.
    bool reachedEnd = true;
    try {
        const int before = countSource ? countSource() : 0;
        const Response response = co_await fetch(last);
        if (!response.success()) {
            qCWarning(lcUi) << "could not fetch older items:" << response.errorCode();
        } else {
            const int after = countSource ? countSource() : 0;
            // Growth of the store tells whether there is more: from 40 to 60 paging goes on, from
            // 40 to 40 it stops. Without a count function both values are 0 and paging stops after
            // one fetch.
            reachedEnd = after == 0 || after == before;
        }
    } catch (const std::exception &error) {
        qCWarning(lcUi) << "could not fetch older items:" << error.what();
    }
    // The list may have been destroyed during the wait; past this point members are used again.
    if (!self) {
        co_return;
    }
    setAtEnd(reachedEnd);
    setLoading(false);
}

void EntityListModel::activate(int row) {
    const ListEntityPtr entity = entityAt(row);
    if (entity && _source.itemHandler) {
        _source.itemHandler(entity);
    }
}

void EntityListModel::setLoading(bool loading) {
    if (loading != _loading) {
        _loading = loading;
        emit loadingChanged();
    }
}

void EntityListModel::setAtEnd(bool atEnd) {
    if (atEnd != _atEnd) {
        _atEnd = atEnd;
        emit atEndChanged();
    }
}
