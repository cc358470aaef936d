#pragma once

#include "Entities/EntityTime.h"
#include "Entities/IApiEntity.h"
#include "Entities/IListEntity.h"

#include <memory>

// One person known to the service. The user directory owns the shared records; other records hold
// user ids and look the user up whenever they need it.
class User : public IListEntity, public IApiEntity {
public:
    User() = default;
    explicit User(const QJsonObject &json);

    void initWithJSONData(const QJsonObject &json) override;

    const QString &displayName() const { return _displayName; }
    std::optional<QDateTime> lastOnline() const { return localDateTimeFromSeconds(_lastOnlineSeconds); }
    void setLastOnline(std::optional<qint64> secondsSinceEpoch) { _lastOnlineSeconds = secondsSinceEpoch; }
    const std::optional<QString> &imageURL() const { return _imageURL; }
    // The account no longer exists; the user is shown as a deleted user.
    bool accountDeleted() const { return _accountDeleted; }

    qint64 id() const override { return _id; }
    QString mainText() const override { return _displayName; }
    std::optional<QString> thumbnailUrl() const override { return _imageURL; }
    QString thumbnailText() const override { return _displayName; }

private:
    qint64 _id = 0;
    QString _displayName;
    std::optional<qint64> _lastOnlineSeconds;
    std::optional<QString> _imageURL;
    bool _accountDeleted = false;
};

using UserPtr = std::shared_ptr<User>;

// Builds a user from the object; one that cannot be read is logged and gives null.
UserPtr readUser(const QJsonObject &json);
