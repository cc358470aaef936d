#pragma once

#include "Entities/IListEntity.h"
#include "EventBus/Notifier.h"
#include "EventBus/NotifierEvent.h"
#include "Net/Response.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QObject>

#include <functional>
#include <memory>
#include <utility>

using ListEntityPtr = std::shared_ptr<IListEntity>;

// Where a list's rows come from and what the list does with them: the current entities in display
// order, the size of the store behind them, the events after which the list reads them again, what a
// tap does and how older entities are fetched. The model calls these and owns nothing else.
struct EntityListSource {
    // Called with the ids of the entities that changed; an empty list: any may have changed.
    using ChangeHandler = std::function<void(const QList<qint64> &ids)>;

    std::function<QList<ListEntityPtr>()> items;
    std::function<int()> count;
    // Events after which any row may have changed.
    QList<NotifierEvent> updateEvents;
    // For a store that names what changed: connects the handler for as long as the receiver lives.
    std::function<QMetaObject::Connection(QObject *receiver, ChangeHandler handler)> connectChanges;
    std::function<void(const ListEntityPtr &)> itemHandler;
    // Fetches entities older than the given one; without it the list never pages.
    std::function<QCoro::Task<Response>(ListEntityPtr)> lastItemHandler;
    // More listeners that live exactly as long as the list does.
    QList<std::pair<NotifierEvent, NotifierCallback>> extraListeners;
};

// Converts a store's typed list into rows.
template <typename T> QList<ListEntityPtr> toListEntities(const QList<std::shared_ptr<T>> &entities) {
    QList<ListEntityPtr> rows;
    rows.reserve(entities.size());
    for (const auto &entity : entities) {
        rows.append(entity);
    }
    return rows;
}
