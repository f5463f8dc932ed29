#include "client/features/export/user/user_data_controller.h"

#include "framework/core/clock.h"

namespace client {

UserDataController::UserDataController(QObject* parent)
    : QObject(parent),
      _startDate(framework::Clock::now().addDays(-7)),
      _endDate(framework::Clock::now()) {}

void UserDataController::setDate(const QDateTime& start, const QDateTime& end) {
    _startDate = start;
    _endDate = end;
    Q_EMIT changed();
}

void UserDataController::changeDateRange(bool forward) {
    const qint64 dayMs = 86'400'000;
    const qint64 spanMs = (_startDate.msecsTo(_endDate) / dayMs) * dayMs;
    if (forward) {
        const QDateTime todayStart = framework::Clock::now().date().startOfDay();
        if (_endDate > todayStart) return;
        _startDate = _startDate.addMSecs(spanMs);
        _endDate = _endDate.addMSecs(spanMs);
    } else {
        _startDate = _startDate.addMSecs(-spanMs);
        _endDate = _endDate.addMSecs(-spanMs);
    }
    Q_EMIT changed();
}

}  // namespace client
