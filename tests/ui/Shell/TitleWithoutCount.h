#pragma once

#include <QRegularExpression>
#include <QString>

// The window's title without the count of unread chats in front ("(5) tavuna" is "tavuna"), for
// tests about the rest of it.
inline QString titleWithoutCount(const QString &title) {
    static const QRegularExpression count(QStringLiteral("^\\(\\d+\\) "));
    return QString(title).remove(count);
}
