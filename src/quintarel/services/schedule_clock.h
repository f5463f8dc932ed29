#pragma once

#include <QDateTime>
#include <chrono>
#include <functional>
#include <memory>

namespace quintarel {

// A pending timer of a ScheduleClock; destroying it cancels it.
class ScheduleTimer {
public:
    virtual ~ScheduleTimer() = default;
};

// The time and the timers of the personal agents' schedules (the cloud poll, the daily report,
// the shared-knowledge cache), injectable so tests move time by hand. `fire` runs on the UI
// thread's event loop, never inside the call that starts the timer. UI thread.
class ScheduleClock {
public:
    virtual ~ScheduleClock() = default;

    virtual QDateTime now() const = 0;
    virtual std::unique_ptr<ScheduleTimer> singleShot(std::chrono::milliseconds delay,
                                                      std::function<void()> fire) = 0;
    virtual std::unique_ptr<ScheduleTimer> periodic(std::chrono::milliseconds interval,
                                                    std::function<void()> fire) = 0;
};

}  // namespace quintarel
