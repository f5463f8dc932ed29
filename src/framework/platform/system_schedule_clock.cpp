#include "framework/platform/system_schedule_clock.h"

#include <QTimer>

#include "framework/core/clock.h"

namespace framework {

namespace {

class QtScheduleTimer : public ScheduleTimer {
public:
    QtScheduleTimer(std::chrono::milliseconds delay, bool repeat, std::function<void()> fire) {
        _timer.setSingleShot(!repeat);
        _timer.setTimerType(Qt::CoarseTimer);
        QObject::connect(&_timer, &QTimer::timeout, &_timer, std::move(fire));
        _timer.start(delay);
    }

private:
    QTimer _timer;
};

}  // namespace

QDateTime SystemScheduleClock::now() const { return framework::Clock::now(); }

std::unique_ptr<ScheduleTimer> SystemScheduleClock::singleShot(std::chrono::milliseconds delay,
                                                               std::function<void()> fire) {
    return std::make_unique<QtScheduleTimer>(delay, false, std::move(fire));
}

std::unique_ptr<ScheduleTimer> SystemScheduleClock::periodic(std::chrono::milliseconds interval,
                                                             std::function<void()> fire) {
    return std::make_unique<QtScheduleTimer>(interval, true, std::move(fire));
}

}  // namespace framework
