#pragma once

#include <QString>
#include <QtGlobal>

// The most the client reads of the service's answer to each call. A service that sends more is
// faulty or hostile, and the call fails instead of holding gigabytes.
namespace AnswerLimits {

constexpr qint64 MiB = qint64{1024} * 1024;
// Answers that carry a status and a few fields: a sign-in, a count, a version, a change time.
constexpr qint64 shortAnswerBytes = 1 * MiB;
// Lists and pages of records, and single records, which may carry their members or replies.
constexpr qint64 listAnswerBytes = 32 * MiB;

// The limit for the call to `path` (below the API prefix, without the query). A call not named
// here gets the list limit, the largest.
qint64 forPath(const QString &path);

} // namespace AnswerLimits
