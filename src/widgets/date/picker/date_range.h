#pragma once

#include <QDateTime>
#include <QHash>
#include <QString>

namespace widgets {

// A span of calendar days between two local date-times. Two ranges are equal when both ends
// fall on the same calendar days; the times of day are ignored.
class DateRange {
public:
    DateRange(QDateTime start, QDateTime end) : _start(std::move(start)), _end(std::move(end)) {}

    const QDateTime& start() const { return _start; }
    const QDateTime& end() const { return _end; }

    // "dd/MM/yyyy - dd/MM/yyyy", for log lines.
    QString toString() const;

    friend bool operator==(const DateRange& a, const DateRange& b) {
        return a._start.date() == b._start.date() && a._end.date() == b._end.date();
    }

private:
    QDateTime _start;
    QDateTime _end;
};

size_t qHash(const DateRange& range, size_t seed = 0);

// A labelled preset offered beside the calendar.
struct QuickDateRange {
    DateRange dateRange;
    QString label;
};

// Whole days from a to b: elapsed time truncated toward zero.
qint64 wholeDaysBetween(const QDateTime& a, const QDateTime& b);

}  // namespace widgets
