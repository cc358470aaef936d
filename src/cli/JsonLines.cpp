#include "JsonLines.h"

#include "Entities/IListEntity.h"
#include "Platform/ToastService.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <cstdio>

namespace {

// An absent value becomes an explicit null, so the key is still present in the line.
template <typename T> QJsonValue valueOrNull(const std::optional<T> &value) {
    return value ? QJsonValue(*value) : QJsonValue(QJsonValue::Null);
}

QByteArray encoded(const QJsonValue &value) {
    // QJsonDocument writes only arrays and objects; the brackets of a one-element array come off.
    const QByteArray array = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    // For the number 5 the array is "[5]", three bytes long, and one byte from index 1 is kept:
    // "5".
    return array.mid(1, array.size() - 2);
}

QString kindOfToast(const Toast &toast) {
    QString type = toast.payload.value(QStringLiteral("type")).toString();
    if (type == QStringLiteral("c")) {
        return QStringLiteral("message");
    }
    if (type == QStringLiteral("e")) {
        return QStringLiteral("event");
    }
    if (type == QStringLiteral("n")) {
        return QStringLiteral("notification");
    }
    return type;
}

} // namespace

JsonLines::Fields JsonLines::entityFields(const QString &kind, const IListEntity &entity) {
    // Read once into a local, then written as whole seconds since the epoch, or as null when there
    // is no time.
    const auto mainTime = entity.mainTime();
    return {
        {QStringLiteral("kind"), kind},
        {QStringLiteral("id"), entity.id()},
        {QStringLiteral("mainText"), entity.mainText()},
        {QStringLiteral("subText"), valueOrNull(entity.subText())},
        {QStringLiteral("mainTime"), mainTime ? QJsonValue(mainTime->toSecsSinceEpoch()) : QJsonValue()},
        {QStringLiteral("sortTimestamp"), valueOrNull(entity.sortTimestamp())},
        {QStringLiteral("badgeString"), valueOrNull(entity.badgeString())},
        {QStringLiteral("badgeUnimportant"), entity.badgeUnimportant()},
        {QStringLiteral("thumbnailUrl"), valueOrNull(entity.thumbnailUrl())},
        {QStringLiteral("thumbnailText"), entity.thumbnailText()},
        {QStringLiteral("messageId"), valueOrNull(entity.messageId())},
    };
}

JsonLines::Fields JsonLines::toastFields(const Toast &toast) {
    return {
        {QStringLiteral("kind"), kindOfToast(toast)},
        {QStringLiteral("title"), toast.title},
        {QStringLiteral("body"), toast.body},
    };
}

QByteArray JsonLines::line(const Fields &fields) {
    QByteArray text = "{";
    for (const auto &[key, value] : fields) {
        // More than the opening brace means a field came before, so a comma is due. An empty list
        // gives "{}".
        if (text.size() > 1) {
            text += ',';
        }
        // The key goes through the same encoder, which adds its quotes and escapes. Line breaks
        // inside texts are escaped too, so the only real one is at the end.
        text += encoded(key) + ':' + encoded(value);
    }
    return text + "}\n";
}

void JsonLines::print(const Fields &fields) {
    const QByteArray text = line(fields);
    std::fwrite(text.constData(), 1, size_t(text.size()), stdout);
    std::fflush(stdout);
}
