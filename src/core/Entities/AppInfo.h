/*
 * Keeps the version and the two links read from the service's JSON; each is optional, so callers
 * must check for a value before using it.
 */
#pragma once

#include "Entities/IApiEntity.h"

#include <QString>
#include <optional>

// A version of the application that the service offers for download.
class AppInfo : public IApiEntity {
public:
    AppInfo() = default;
    // Throws JsonParseError when a value has the wrong type, so no object results from such an
    // answer.
    explicit AppInfo(const QJsonObject &json);

    void initWithJSONData(const QJsonObject &json) override;

    const std::optional<QString> &version() const { return _version; }
    const std::optional<QString> &infoUrl() const { return _infoUrl; }
    const std::optional<QString> &downloadUrl() const { return _downloadUrl; }

private:
    std::optional<QString> _version;
    std::optional<QString> _infoUrl;
    std::optional<QString> _downloadUrl;
};
