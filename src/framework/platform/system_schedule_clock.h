#pragma once

#include "framework/platform/schedule_clock.h"

namespace framework {

// The application's schedule clock: framework::Clock for the time, QTimer for the timers.
class SystemScheduleClock : public ScheduleClock {
public:
    QDateTime now() const override;
    std::unique_ptr<ScheduleTimer> singleShot(std::chrono::milliseconds delay,
                                              std::function<void()> fire) override;
    std::unique_ptr<ScheduleTimer> periodic(std::chrono::milliseconds interval,
                                            std::function<void()> fire) override;
};

}  // namespace framework
