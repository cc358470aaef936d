#pragma once

#include "Entities/Attachments/FileAttachment.h"
#include "Entities/IListEntity.h"
#include "Entities/Notification.h"
#include "EntityManagers/NotificationItems.h"
#include "Net/Response.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <memory>
#include <optional>

// Fetches from all stores at once, keeps their last-fetch times across runs, decides which new
// items become desktop notifications, and builds the browser links of files and detail pages.
class EntityManager {
public:
    static EntityManager &defaultManager();

    QCoro::Task<bool> fetchAll(bool updatesOnly = false);
    QCoro::Task<Response> fetchAdditionalNotifications(NotificationPtr lastEntry);

    QCoro::Task<bool> storeLastFetchedTimestamps();
    void loadLastFetchedTimestamps();
    // The last-fetch times as the account's cache keeps them, and back from there: a store that
    // already fetched in this run keeps its own.
    static QByteArray encodeLastFetched();
    static void restoreLastFetched(const QByteArray &stored);
    static inline const QString lastFetchedMetaKey = QStringLiteral("lastFetched");
    void clearAll();

    std::optional<QString> getFileUrl(const FileAttachment &attachment) const;
    std::optional<QString> getDetailUrl(const IListEntity &entity) const;
    void openFileUrl(const FileAttachment &attachment) const;
    void openDetailUrl(const IListEntity &entity) const;
    void openExternalUrl(const QString &link) const;

    std::optional<qint64> openChatId() const { return _openChatId; }
    // A chat that opens is remembered in the account's cache as the one opened last: the next
    // start reads its newest page with the chat list.
    void setOpenChatId(std::optional<qint64> chatId);
    static inline const QString lastOpenChatMetaKey = QStringLiteral("lastOpenChat");
    bool isLoading() const { return _loading; }

private:
    // Raises desktop notifications for the items a fetch found new, within the working hours.
    void checkNewItems(const NotificationItems &items);
    // Ends a full fetch early: the loading indicator must not stay on.
    void finishLoading(bool fullFetch);
    bool _shouldShowNotifications() const;

    std::optional<qint64> _openChatId;
    bool _loading = false;
};
