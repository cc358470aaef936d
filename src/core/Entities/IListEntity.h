#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

// One row of any list: chats, users, messages, events, notifications and the synthetic rows.
// The list views draw every kind from these values alone, and the stores order by id and
// sortTimestamp. An absent optional means the row shows nothing there.
class IListEntity {
public:
    virtual ~IListEntity() = default;

    virtual qint64 id() const = 0;
    virtual QString mainText() const = 0;
    virtual std::optional<QString> subText() const { return std::nullopt; }
    virtual std::optional<QDateTime> mainTime() const { return std::nullopt; }
    // Seconds since the epoch.
    virtual std::optional<qint64> sortTimestamp() const { return std::nullopt; }
    // An absolute URL or a path on the service host.
    virtual std::optional<QString> thumbnailUrl() const { return std::nullopt; }
    // Source of the placeholder picture (initials and colour) when there is no thumbnail.
    virtual QString thumbnailText() const = 0;
    // None shows no badge; an empty text shows a badge without text.
    virtual std::optional<QString> badgeString() const { return std::nullopt; }
    virtual bool badgeUnimportant() const { return false; }
    // The service message whose detail page the row links to.
    virtual std::optional<qint64> messageId() const { return std::nullopt; }
};
