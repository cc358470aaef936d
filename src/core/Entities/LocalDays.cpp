#include "Entities/LocalDays.h"

#include "Entities/EntityTime.h"

QDate LocalDays::dayOf(qint64 secondsSinceEpoch) {
    if (secondsSinceEpoch >= _start && secondsSinceEpoch < _end)
        return _day;
    _day = localDateTimeFromSeconds(secondsSinceEpoch).date();
    // A day starts and ends where local time says, so it may last 23 or 25 hours.
    _start = _day.startOfDay().toSecsSinceEpoch();
    _end = _day.addDays(1).startOfDay().toSecsSinceEpoch();
    return _day;
}
