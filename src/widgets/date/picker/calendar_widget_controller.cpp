#include "widgets/date/picker/calendar_widget_controller.h"

namespace widgets {

namespace {

QDateTime firstOfMonth(const QDate& date) {
    return QDateTime(QDate(date.year(), date.month(), 1), QTime(0, 0));
}

}  // namespace

CalendarWidgetController::CalendarWidgetController(RangePickerController* rangeController,
                                                   QDateTime currentMonth, QObject* parent)
    : QObject(parent), _rangeController(rangeController), _currentMonth(std::move(currentMonth)) {}

void CalendarWidgetController::notify() {
    QMetaObject::invokeMethod(this, &CalendarWidgetController::updated, Qt::QueuedConnection);
}

void CalendarWidgetController::setCurrentMonth(const QDateTime& month) {
    _currentMonth = month;
    notify();
}

QDateTime CalendarWidgetController::nextMonth() const {
    return firstOfMonth(_currentMonth.date().addMonths(1));
}

void CalendarWidgetController::next() { setCurrentMonth(nextMonth()); }

void CalendarWidgetController::previous() {
    setCurrentMonth(firstOfMonth(
        QDate(_currentMonth.date().year(), _currentMonth.date().month(), 1).addMonths(-1)));
}

void CalendarWidgetController::onDateChanged(const QDateTime& date) {
    _rangeController->onDateChanged(date);
    notify();
}

void CalendarWidgetController::setDateRange(const std::optional<DateRange>& range) {
    notify();
    _rangeController->onDateRangeChangedExternally(range);
    if (range) setCurrentMonth(range->start());
}

QList<DayModel> CalendarWidgetController::retrieveDatesForMonth() const {
    return _rangeController->retrieveDatesForMonth(_currentMonth);
}

int CalendarWidgetController::retrieveDeltaForMonth() const {
    return RangePickerController::retrieveDeltaForMonth(_currentMonth);
}

QList<DayModel> CalendarWidgetController::retrieveDatesForNextMonth() const {
    return _rangeController->retrieveDatesForMonth(nextMonth());
}

int CalendarWidgetController::retrieveDeltaForNextMonth() const {
    return RangePickerController::retrieveDeltaForMonth(nextMonth());
}

}  // namespace widgets
