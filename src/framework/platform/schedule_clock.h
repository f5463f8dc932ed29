#pragma once

#include <QDateTime>
#include <chrono>
#include <functional>
#include <memory>

namespace framework {

// A pending timer of a ScheduleClock; destroying it cancels it.
class ScheduleTimer {
public:
    virtual ~ScheduleTimer() = default;
};

// The time and the timers of scheduled work (syncs, polls, daily jobs, caches), injectable so
// tests move time by hand. `fire` runs on the UI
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

}  // namespace framework
