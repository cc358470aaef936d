#include "Entities/AppInfo.h"

#include "Json/JsonReader.h"

AppInfo::AppInfo(const QJsonObject &json) {
    AppInfo::initWithJSONData(json);
}

void AppInfo::initWithJSONData(const QJsonObject &json) {
    const JsonReader reader(json);
    _version = reader.optionalText(QStringLiteral("version"));
    _infoUrl = reader.optionalText(QStringLiteral("infoUrl"));
    _downloadUrl = reader.optionalText(QStringLiteral("downloadUrl"));
    // Not kept, but an answer with other kinds of value here is not one we understand.
    reader.optionalInteger(QStringLiteral("fileSize"));
    reader.optionalText(QStringLiteral("sha384"));
}
