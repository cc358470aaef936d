#pragma once

#include "EntityListSource.h"

#include <QString>
#include <functional>

// The sources of the three main lists. A tapped chat is opened by the list's view, which knows the
// way between screens; the other rows open their page in the browser.
EntityListSource chatListSource();
EntityListSource eventListSource();
EntityListSource notificationListSource();

// The paging key of an entity: the decimal text of its sort time, absent without one.
std::optional<QString> olderThanTimestampOf(const IListEntity &entity);
