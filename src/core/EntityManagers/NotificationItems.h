#pragma once

#include <QList>

#include <memory>

class IListEntity;

// The entities that one fetch of all stores found new to the user; the stores append to it while
// their fetches run side by side, and the new-item check reads it afterwards.
using NotificationItems = QList<std::shared_ptr<IListEntity>>;
using NotificationItemsPtr = std::shared_ptr<NotificationItems>;
