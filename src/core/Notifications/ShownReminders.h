#pragma once

#include <QByteArray>
#include <QSet>
#include <QString>

// The events whose reminder was shown, as the account's cache keeps them: a reminder shown once is
// not shown again at the next start, while its event is still under way.
namespace ShownReminders {

inline const QString metaKey = QStringLiteral("shownReminders");

QByteArray encode(const QSet<qint64> &eventIds);
// Anything but a list of ids (an older or damaged value) gives what could be read of it.
QSet<qint64> decode(const QByteArray &stored);

} // namespace ShownReminders
