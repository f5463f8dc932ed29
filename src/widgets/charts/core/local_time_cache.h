#pragma once

#include <QtGlobal>

namespace widgets {

// The local hour and calendar day of epoch milliseconds, converting through the time zone only
// when a time leaves the hour or day of the previous one, so a run of sorted records costs a few
// conversions instead of one each.
class LocalTimeCache {
public:
    int hour(qint64 ms);
    int dayOfMonth(qint64 ms);
    // Local midnight of the day of `ms`.
    qint64 dayStart(qint64 ms);

private:
    void fillHour(qint64 ms);
    void fillDay(qint64 ms);

    qint64 _hourFrom = 1;
    qint64 _hourTo = 0;
    int _hour = 0;
    qint64 _dayFrom = 1;
    qint64 _dayTo = 0;
    int _day = 0;
};

}  // namespace widgets
