#include "widgets/date/date_range_controller.h"

#include "framework/core/clock.h"
#include "framework/utils/date_utils.h"

namespace widgets {

namespace {

constexpr qint64 dayMs = 86'400'000;

}  // namespace

DateRangeController::DateRangeController(int initDays, QObject* parent)
    : QObject(parent),
      _initDays(initDays),
      _startDate(framework::Clock::now().addMSecs(-initDays * dayMs)),
      _endDate(framework::Clock::now()) {}

void DateRangeController::setDate(const QDateTime& start, const QDateTime& end) {
    _startDate = start;
    _endDate = end;
    Q_EMIT changed();
}

void DateRangeController::changeDateRange(bool forward) {
    // A span within one day would not move at all: it moves by one day instead.
    const qint64 days = wholeDaysBetween(_startDate, _endDate);
    const qint64 span = (days == 0 ? 1 : days) * dayMs;
    if (forward) {
        if (_endDate.toMSecsSinceEpoch() > framework::getSomeDayStart(framework::Clock::now())) {
            return;
        }
        _startDate = _startDate.addMSecs(span);
        _endDate = _endDate.addMSecs(span);
    } else {
        _endDate = _endDate.addMSecs(-span);
        _startDate = _startDate.addMSecs(-span);
    }
    Q_EMIT changed();
}

}  // namespace widgets
