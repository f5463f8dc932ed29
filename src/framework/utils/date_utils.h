#pragma once

#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>
#include <QTime>
#include <optional>
#include <stdexcept>

namespace framework {

// A text that is not an ISO-8601 date or date-time.
class DateFormatError : public std::runtime_error {
public:
    explicit DateFormatError(const QString& text)
        : std::runtime_error(("invalid date: " + text).toStdString()) {}
};

// Epoch times are milliseconds since 1970-01-01T00:00Z; below 1 means "no time". Calendar
// computations use the machine's local zone (except dateCompare); the current time comes from
// Clock.

// `defaultStr` for a time below 1, else the local time in `format`.
QString formatTime(qint64 ms, const QString& defaultStr = QStringLiteral("/"),
                   const QString& format = QStringLiteral("yyyy-MM-dd HH:mm"));
QString formatDate(const QDateTime& time,
                   const QString& format = QStringLiteral("yyyy-MM-dd HH:mm"));
// An ISO-8601 text (date, optionally "T" or a blank and a time, optionally a zone): with a zone
// it is shown in UTC, without one in local time. Throw DateFormatError.
QString formatLocalDate(const QString& iso);  // "yyyy-MM-dd HH:mm"
QString formatLocalTime(const QString& iso);  // "yyyy-MM-dd"
QDateTime parseIsoDateTime(const QString& iso);
// Month, "-", day and the blank after it ("05-01 ").
QString formatMMDD(qint64 ms);
std::optional<QString> formatTimeOfDay(const std::optional<QTime>& time);
// "2时5分" for 125; the minutes are always 0 to 59.
QString formatMinutes(int minutes);
QString formatTimeRange(qint64 startMs, qint64 endMs);
// "/ - /" when either end is absent, else both ends in `format` joined by " - ".
QString formatDateRange(const std::optional<QDateTime>& start, const std::optional<QDateTime>& end,
                        const QString& format = QStringLiteral("yyyy年MM月dd日"));
// A file-name stamp of the current local time, "yyyyMMddHHmm".
QString timeNow();
// The same month and day a year earlier; a day the month lacks then runs into the next month
// (29 February 2024 gives 1 March 2023), unlike QDate::addYears, which clamps.
QDate sameDayYearEarlier(const QDate& date);

qint64 getSomeDayStart(const QDateTime& time);
// The last millisecond of its calendar day.
qint64 getSomeDayEnd(const QDateTime& time);
qint64 getSomeDayEvening(const QDateTime& time);    // 18:00 of its day
qint64 getYesterdayEvening(const QDateTime& time);  // 18:00 of the day before
QDateTime getMonthStart(const QDateTime& time);
// 00:00 of the last day of its month; callers that need an upper bound add the day themselves.
QDateTime getMonthEnd(const QDateTime& time);
// The Monday / Sunday of its week, at the same time of day.
QDateTime getWeekStart(const QDateTime& time);
QDateTime getWeekEnd(const QDateTime& time);

// Calendar days from a to b, counted in UTC+8: the product's users live in that zone, so a day
// there is the day they mean whatever zone the machine is set to.
qint64 dateCompare(qint64 a, qint64 b);
// Full years from the birth date to today. Throws DateFormatError.
int calculateAge(const QString& birthIso);
// Hour and minute of a duration since midnight.
QTime millSec2TimeOfDay(qint64 ms);

// Day keys (year % 100, two-digit month, two-digit day) of the last seven days.
using UsageMap = QList<QPair<QString, int>>;
UsageMap buildUsageMap();         // newest first, each counting 0
QList<QString> buildUsageList();  // oldest first, today last

}  // namespace framework
