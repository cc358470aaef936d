#pragma once

#include "EntityListSource.h"

#include <QString>
#include <functional>

// The sources of the three main lists. The chat list announces a tapped chat through `openChat`.
EntityListSource chatListSource(std::function<void(qint64 chatId)> openChat);
EntityListSource eventListSource();
EntityListSource notificationListSource();

// The paging key of an entity: the decimal text of its sort time, absent without one.
std::optional<QString> olderThanTimestampOf(const IListEntity &entity);
