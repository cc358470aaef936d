#pragma once

#include <QDate>
#include <QtGlobal>

// The local calendar day of moments given as seconds since the epoch. Converting to local time is
// costly (the C library looks at the zone file each time), and the moments of a conversation fall
// on few days, mostly one after another: the day last found is kept with its bounds, so that a
// conversion happens about once per day rather than once per moment.
class LocalDays {
public:
    QDate dayOf(qint64 secondsSinceEpoch);

private:
    // The last day found and the seconds it spans: [_start, _end).
    QDate _day;
    qint64 _start = 0;
    qint64 _end = 0;
};
