#include "widgets/charts/core/local_time_cache.h"

#include <QDateTime>

namespace widgets {

void LocalTimeCache::fillHour(qint64 ms) {
    const QDateTime t = QDateTime::fromMSecsSinceEpoch(ms);
    const QTime time = t.time();
    _hour = time.hour();
    _hourFrom = ms - (qint64(time.minute()) * 60000 + time.second() * 1000 + time.msec());
    _hourTo = _hourFrom + 3600000;
}

void LocalTimeCache::fillDay(qint64 ms) {
    const QDate date = QDateTime::fromMSecsSinceEpoch(ms).date();
    _day = date.day();
    _dayFrom = date.startOfDay().toMSecsSinceEpoch();
    _dayTo = date.addDays(1).startOfDay().toMSecsSinceEpoch();
}

int LocalTimeCache::hour(qint64 ms) {
    if (ms < _hourFrom || ms >= _hourTo) fillHour(ms);
    return _hour;
}

int LocalTimeCache::dayOfMonth(qint64 ms) {
    if (ms < _dayFrom || ms >= _dayTo) fillDay(ms);
    return _day;
}

qint64 LocalTimeCache::dayStart(qint64 ms) {
    if (ms < _dayFrom || ms >= _dayTo) fillDay(ms);
    return _dayFrom;
}

}  // namespace widgets
