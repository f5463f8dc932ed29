#pragma once

#include <QDateTime>
#include <QList>
#include <QStringList>
#include <functional>
#include <optional>

#include "widgets/date/picker/date_range.h"

namespace widgets {

// One day cell of a month, computed afresh for every redraw.
struct DayModel {
    QDateTime date;  // local midnight of the day
    bool isSelected = false;
    bool isSelectable = false;
    bool isToday = false;
    bool isStart = false;
    bool isEnd = false;
    bool isInRange = false;
};

using RangeCallback = std::function<void(const std::optional<DateRange>&)>;

// The selection of one range picker: what a tap on a day does, which days may be tapped and
// which are drawn selected or in range. Only taps are limited by the day counts (both counted
// with both ends); a range set from outside is taken as it is. UI thread only.
class RangePickerController {
public:
    RangePickerController(const DateRange& initial, int maxRangeDays, int minRangeDays,
                          RangeCallback onRangeChanged);

    int maxRangeDays() const { return _maxRangeDays; }
    int minRangeDays() const { return _minRangeDays; }
    const std::optional<QDateTime>& startDate() const { return _startDate; }
    const std::optional<QDateTime>& endDate() const { return _endDate; }

    // `date` is the local midnight of the tapped day.
    void onDateChanged(const QDateTime& date);
    bool dateIsSelectable(const QDateTime& date) const;
    bool dateInSelectedRange(const QDateTime& date) const;
    bool dateIsStart(const QDateTime& date) const;
    bool dateIsEnd(const QDateTime& date) const;
    bool dateIsStartOrEnd(const QDateTime& date) const {
        return dateIsStart(date) || dateIsEnd(date);
    }
    static bool areSameDay(const QDateTime& a, const QDateTime& b) { return a.date() == b.date(); }

    // One cell per day of the month of `month`, in day order.
    QList<DayModel> retrieveDatesForMonth(const QDateTime& month) const;
    // Empty cells before the 1st of the month in a week that begins on Sunday (0-6).
    static int retrieveDeltaForMonth(const QDateTime& month);

    // Replaces the selection (both ends none for none) and reports what it received.
    void onDateRangeChangedExternally(const std::optional<DateRange>& range);
    std::optional<DateRange> dateRange() const;

private:
    void report(const std::optional<DateRange>& range) const;

    int _maxRangeDays;
    int _minRangeDays;
    RangeCallback _onRangeChanged;
    std::optional<QDateTime> _startDate;
    std::optional<QDateTime> _endDate;
};

// The short weekday names of zh_CN, Sunday first ("星期日" … "星期六").
QStringList defaultWeekDays();

}  // namespace widgets
