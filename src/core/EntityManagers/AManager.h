#pragma once

#include <QHash>
#include <QList>
#include <QString>

#include <algorithm>
#include <memory>
#include <optional>

// The common store of the kinds shown in the main lists: entities by id in insertion order,
// the service time of the last successful fetch, and the display order.
template <typename T> class AManager {
public:
    using EntityPtr = std::shared_ptr<T>;

    virtual ~AManager() = default;

    EntityPtr getById(qint64 id) const { return _entities.value(id); }
    void removeById(qint64 id) {
        if (_entities.remove(id)) {
            _order.removeOne(id);
            entityChanged(id);
            entityRemoved(id);
        }
    }
    int getItemCount() const { return int(_entities.size()); }
    virtual void clearAll() {
        _entities.clear();
        _order.clear();
    }

    // A fresh list on every call; later changes of the store do not touch it.
    virtual QList<EntityPtr> updateOrderedEntities() const {
        QList<EntityPtr> list = entitiesInInsertionOrder();
        const int dir = direction();
        std::stable_sort(list.begin(), list.end(),
                         [dir](const EntityPtr &a, const EntityPtr &b) { return compare(*a, *b, dir) < 0; });
        return list;
    }

    const std::optional<QString> &lastFetched() const { return _lastFetched; }
    void setLastFetched(std::optional<QString> value) { _lastFetched = std::move(value); }

    // Newest first for direction 1, earliest first for -1; entities without a time sort by id at the
    // end (direction 1) or the start (direction -1). Equal times compare equal.
    static int compare(const T &a, const T &b, int direction) {
        if (a.id() == b.id()) {
            return 0;
        }
        const auto ta = a.sortTimestamp();
        const auto tb = b.sortTimestamp();
        if (!ta) {
            if (tb) {
                return direction;
            }
            return a.id() <= b.id() ? direction : -direction;
        }
        if (!tb) {
            return -direction;
        }
        const int cmp = *ta < *tb ? -1 : (*ta > *tb ? 1 : 0);
        return -cmp * direction;
    }

protected:
    virtual int direction() const { return 1; }
    // Told of every entity stored, replaced or removed, for stores that announce changes by id.
    virtual void entityChanged(qint64 id) {}
    // Told of an entity that is gone (not of a clearing of the whole store).
    virtual void entityRemoved(qint64 id) {}

    // Replaces a stored entity in place, or appends a new one.
    void put(EntityPtr entity) {
        const qint64 id = entity->id();
        if (!_entities.contains(id)) {
            _order.append(id);
        }
        _entities.insert(id, std::move(entity));
        entityChanged(id);
    }

    QList<EntityPtr> entitiesInInsertionOrder() const {
        QList<EntityPtr> list;
        list.reserve(_order.size());
        for (qint64 id : _order) {
            list.append(_entities.value(id));
        }
        return list;
    }

private:
    QHash<qint64, EntityPtr> _entities;
    QList<qint64> _order;
    std::optional<QString> _lastFetched;
};
