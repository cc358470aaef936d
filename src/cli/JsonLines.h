#pragma once

#include <QJsonValue>
#include <QString>

#include <utility>
#include <vector>

class IListEntity;
struct Toast;

// Standard output of tavuna-cli: one JSON object per line, keys in a fixed order, nothing else.
class JsonLines {
public:
    using Fields = std::vector<std::pair<QString, QJsonValue>>;

    // The row values of a list entity, under "kind" ("user", "chat", "message", "event", "notification").
    static Fields entityFields(const QString &kind, const IListEntity &entity);
    // A desktop notification that would be raised: its kind, title and body.
    static Fields toastFields(const Toast &toast);

    static QByteArray line(const Fields &fields);
    // Writes the line and flushes it, so a reader sees each line as it happens.
    static void print(const Fields &fields);
};
