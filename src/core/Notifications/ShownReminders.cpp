/*
 * Converts the set of event ids to a compact JSON array and back: 7 and 3 are stored as [3,7].
 */
#include "Notifications/ShownReminders.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>

QByteArray ShownReminders::encode(const QSet<qint64> &eventIds) {
    QList<qint64> sorted(eventIds.begin(), eventIds.end());
    // QSet has no fixed order; sorting gives equal sets equal bytes.
    std::sort(sorted.begin(), sorted.end());
    QJsonArray list;
    for (const qint64 id : sorted)
        list.append(id);
    return QJsonDocument(list).toJson(QJsonDocument::Compact);
}

QSet<qint64> ShownReminders::decode(const QByteArray &stored) {
    QSet<qint64> ids;
    const QJsonDocument document = QJsonDocument::fromJson(stored);
    const QJsonArray list = document.array();
    // Unparsable input yields an empty list; [5,"x",-1,2.5] yields only 5.
    for (const auto &value : list) {
        if (value.isDouble() && value.toInteger() > 0)
            ids.insert(value.toInteger());
    }
    return ids;
}
