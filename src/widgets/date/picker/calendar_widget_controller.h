#pragma once

#include <QDateTime>
#include <QObject>

#include "widgets/date/picker/range_picker_controller.h"

namespace widgets {

// Pages one range picker over months; `currentMonth` is shown on the left (only its year and
// month matter). updated() tells the views to redraw; it is delivered queued, after the action
// that caused it. Does not own the range controller. UI thread only.
class CalendarWidgetController : public QObject {
    Q_OBJECT
public:
    CalendarWidgetController(RangePickerController* rangeController, QDateTime currentMonth,
                             QObject* parent = nullptr);

    RangePickerController* rangeController() const { return _rangeController; }
    const QDateTime& currentMonth() const { return _currentMonth; }
    void setCurrentMonth(const QDateTime& month);
    // The 1st of the month after currentMonth, 00:00.
    QDateTime nextMonth() const;
    void next();
    void previous();
    void onDateChanged(const QDateTime& date);
    // Redraws, hands the range to the range controller (which reports it) and shows its start.
    void setDateRange(const std::optional<DateRange>& range);

    QList<DayModel> retrieveDatesForMonth() const;
    int retrieveDeltaForMonth() const;
    QList<DayModel> retrieveDatesForNextMonth() const;
    int retrieveDeltaForNextMonth() const;

Q_SIGNALS:
    void updated();

private:
    void notify();

    RangePickerController* _rangeController;
    QDateTime _currentMonth;
};

}  // namespace widgets
