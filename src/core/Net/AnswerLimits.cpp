/*
 * Chooses an answer's size limit by exact path or the "/count" ending, so "/login" is short but
 * "/login/x" gets the list limit.
 */
#include "Net/AnswerLimits.h"

#include <QSet>

qint64 AnswerLimits::forPath(const QString &path) {
    static const QSet<QString> shortAnswers{
        QStringLiteral("/login"),         QStringLiteral("/logout"),
        QStringLiteral("/latestVersion"), QStringLiteral("/listen/notifications"),
        QStringLiteral("/notifications"), // marks a chat read
    };
    if (shortAnswers.contains(path) || path.endsWith(QLatin1String("/count")))
        return shortAnswerBytes;
    return listAnswerBytes;
}
