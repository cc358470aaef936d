/*
 * Supplies the fixed clock, the JSON builders and the language and user setup that the list tests
 * share. The builders return plain JSON objects, which a test may still extend before it passes
 * them to an entity's constructor or to a manager. The ids fit together: the members of chatJson
 * and the default sender of messageJson are the users that signInAlice enters.
 */
#pragma once

#include "Entities/Chat.h"
#include "Entities/Event.h"
#include "Entities/User.h"
#include "EntityManagers/UserManager.h"
#include "Localization/AppLocalizations.h"
#include "Localization/DefaultLocale.h"
#include "Localization/LocalizationLookup.h"
#include "Platform/Clock.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <memory>

// Monday 15 December 2025, 10:00 local time: "today" of the row texts.
class ListRowClock : public Clock {
public:
    QDateTime now() override { return QDateTime(QDate(2025, 12, 15), QTime(10, 0)); }
};

// Reads the numbers in the machine's local zone, as ListRowClock does, so 9:05 here shows as 9:05
// in a row whatever that zone is.
inline qint64 localSeconds(int year, int month, int day, int hour, int minute) {
    return QDateTime(QDate(year, month, day), QTime(hour, minute)).toSecsSinceEpoch();
}

inline void useLanguage(const QString &locale) {
    // Locale and translations are separate process-wide settings and have to name the same
    // language.
    DefaultLocale::set(locale);
    AppLocalizations::install(lookupAppLocalizations(locale));
}

// ICU 72 puts a narrow no-break space before AM and PM, as current CLDR does; tests write it "_".
inline QString enTime(const char *text) {
    // Replaces each underscore with U+202F, so "9:05_AM" becomes the time as ICU writes it. The
    // text cannot contain an underscore of its own.
    return QString::fromUtf8(text).replace(QLatin1Char('_'), QChar(0x202F));
}

inline QJsonObject messageJson(qint64 id, const char *text, qint64 sent, qint64 sender = 2) {
    return QJsonObject{
        {"id", id}, {"text", QString::fromUtf8(text)}, {"sentTimestamp", sent}, {"senderID", sender}};
}

inline QJsonObject chatJson(qint64 id, const char *name, bool group, qint64 sortTimestamp) {
    return QJsonObject{
        {"id", id},
        {"type", group ? 1 : 2},
        {"name", QString::fromUtf8(name)},
        {"chatSortTimestamp", sortTimestamp},
        {"members",
         QJsonArray{QJsonObject{{"user", QJsonObject{{"id", 1}, {"displayName", "Alice Adler"}}}},
                    QJsonObject{{"user", QJsonObject{{"id", 2}, {"displayName", "Bruno Berg"}}}}}}};
}

inline QJsonObject eventJson(qint64 id, const char *title, qint64 start, std::optional<qint64> end = {}) {
    QJsonObject json{
        {"id", id}, {"title", QString::fromUtf8(title)}, {"startTimestamp", start}, {"location", "Room 4"}};
    // Without an end the key is missing altogether, not null or 0.
    if (end) {
        json.insert("endTimestamp", *end);
    }
    return json;
}

// Alice (1) is the own user; Bruno (2) is known to the directory.
inline void signInAlice() {
    UserManager &directory = UserManager::defaultManager();
    // Drops users left by earlier tests first, so that an id such as 99 stays unknown.
    directory.clearAll();
    directory.parseUser(QJsonObject{{"id", 1}, {"displayName", "Alice Adler"}}, true);
    directory.parseUser(QJsonObject{{"id", 2}, {"displayName", "Bruno Berg"}});
}
