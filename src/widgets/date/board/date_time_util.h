#pragma once

#include <QDateTime>
#include <QEasingCurve>
#include <QList>
#include <optional>

#include "widgets/date/board/board_date_time_options.h"

namespace widgets {

// Date rules shared by the board picker's columns, calendar and header. All values are local;
// components out of range roll over as a calendar does (day 0 is the last of the month before).
struct DateTimeUtil {
    static const QDateTime& defaultMinDate();  // 1970-01-01 00:00:00
    static const QDateTime& defaultMaxDate();  // 2050-12-31 23:59:59
    static const QList<int>& weekdayVals();    // 7, 1, 2, …, 6: Sunday first
    // None when the day exists in the month, else the month's last day.
    static std::optional<int> existDay(int year, int month, int day);
    // A local date-time from components that may be out of range.
    static QDateTime local(int year, int month, int day, int hour = 0, int minute = 0,
                           int second = 0);
    // The picker's curves: cubic beziers (0.42, 0, 1, 1) and (0.42, 0, 0.58, 1).
    static QEasingCurve easeIn();
    static QEasingCurve easeInOut();
};

// Operations on a date (the first argument).
struct DateTimeExtension {
    static bool compareDate(const QDateTime& date, const QDateTime& other);
    // Strictly after start and strictly before end.
    static bool isWithinRange(const QDateTime& date, const QDateTime& start, const QDateTime& end);
    static bool isWithinRangeAndEqualsDate(const QDateTime& date, const QDateTime& start,
                                           const QDateTime& end);
    // The 1st, 00:00, of the month `months` away; the date itself for 0.
    static QDateTime calcMonth(const QDateTime& date, int months);
    // Midnight of the day `days` away.
    static QDateTime addDay(const QDateTime& date, int days);
    // The same time of day on the next day, milliseconds dropped.
    static QDateTime addDayWithTime(const QDateTime& date);
    // The date read down to `unit` is at or before the minimum / at or after the maximum.
    static bool isMinimum(const QDateTime& date, const QDateTime& minimum, DateType unit);
    static bool isMaximum(const QDateTime& date, const QDateTime& maximum, DateType unit);
};

}  // namespace widgets
