#include "widgets/date/picker/range_picker_controller.h"

#include <QLocale>

#include "framework/core/clock.h"

namespace widgets {

RangePickerController::RangePickerController(const DateRange& initial, int maxRangeDays,
                                             int minRangeDays, RangeCallback onRangeChanged)
    : _maxRangeDays(maxRangeDays),
      _minRangeDays(minRangeDays),
      _onRangeChanged(std::move(onRangeChanged)),
      _startDate(initial.start()),
      _endDate(initial.end()) {}

void RangePickerController::report(const std::optional<DateRange>& range) const {
    if (_onRangeChanged) _onRangeChanged(range);
}

void RangePickerController::onDateChanged(const QDateTime& date) {
    if (!_startDate) {
        _startDate = date;
        report(DateRange(date, date));
    } else if (_endDate) {
        _startDate = date;
        _endDate.reset();
    } else if (date < *_startDate) {
        _startDate = date;
    } else {
        _endDate = date;
        report(DateRange(*_startDate, date));
    }
}

bool RangePickerController::dateIsSelectable(const QDateTime& date) const {
    if (!_startDate || _endDate) return true;
    const qint64 days = wholeDaysBetween(*_startDate, date);
    if (days + 1 > _maxRangeDays) return false;
    if (days > 0 && days + 1 < _minRangeDays) return false;
    return true;
}

bool RangePickerController::dateInSelectedRange(const QDateTime& date) const {
    if (!_startDate || !_endDate) return false;
    if (areSameDay(date, *_startDate) || areSameDay(date, *_endDate)) return true;
    return date > *_startDate && date < *_endDate;
}

bool RangePickerController::dateIsStart(const QDateTime& date) const {
    return _startDate && areSameDay(date, *_startDate);
}

bool RangePickerController::dateIsEnd(const QDateTime& date) const {
    return _endDate && areSameDay(date, *_endDate);
}

QList<DayModel> RangePickerController::retrieveDatesForMonth(const QDateTime& month) const {
    const QDate first(month.date().year(), month.date().month(), 1);
    const QDate today = framework::Clock::now().date();
    QList<DayModel> days;
    days.reserve(first.daysInMonth());
    for (int d = 1; d <= first.daysInMonth(); ++d) {
        const QDateTime date(QDate(first.year(), first.month(), d), QTime(0, 0));
        days.append({.date = date,
                     .isSelected = dateIsStartOrEnd(date),
                     .isSelectable = dateIsSelectable(date),
                     .isToday = date.date() == today,
                     .isStart = dateIsStart(date),
                     .isEnd = dateIsEnd(date),
                     .isInRange = dateInSelectedRange(date)});
    }
    return days;
}

int RangePickerController::retrieveDeltaForMonth(const QDateTime& month) {
    return QDate(month.date().year(), month.date().month(), 1).dayOfWeek() % 7;
}

void RangePickerController::onDateRangeChangedExternally(const std::optional<DateRange>& range) {
    if (range) {
        _startDate = range->start();
        _endDate = range->end();
    } else {
        _startDate.reset();
        _endDate.reset();
    }
    report(range);
}

std::optional<DateRange> RangePickerController::dateRange() const {
    if (!_startDate || !_endDate) return std::nullopt;
    return DateRange(*_startDate, *_endDate);
}

QStringList defaultWeekDays() {
    const QLocale zh(QLocale::Chinese, QLocale::China);
    QStringList names;
    for (int day : {7, 1, 2, 3, 4, 5, 6})
        names.append(zh.dayName(day, QLocale::LongFormat).left(3));
    return names;
}

}  // namespace widgets
