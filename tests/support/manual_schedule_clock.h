#pragma once

#include <QDateTime>
#include <chrono>
#include <memory>
#include <vector>

#include "framework/platform/schedule_clock.h"

namespace testing_support {

// A schedule clock whose time only moves by advance(), which fires every timer that falls due,
// earliest first, with the clock set to its due time. While it lives framework::Clock answers
// the same time. No test waits for real seconds.
class ManualScheduleClock : public framework::ScheduleClock {
public:
    explicit ManualScheduleClock(QDateTime start);
    ~ManualScheduleClock() override;
    ManualScheduleClock(const ManualScheduleClock&) = delete;
    ManualScheduleClock& operator=(const ManualScheduleClock&) = delete;

    QDateTime now() const override { return _now; }
    std::unique_ptr<framework::ScheduleTimer> singleShot(std::chrono::milliseconds delay,
                                                         std::function<void()> fire) override;
    std::unique_ptr<framework::ScheduleTimer> periodic(std::chrono::milliseconds interval,
                                                       std::function<void()> fire) override;

    void advance(std::chrono::milliseconds by);
    // The delays of the pending timers from now, in the order they were started.
    std::vector<std::chrono::milliseconds> pendingDelays() const;

private:
    struct Pending {
        QDateTime due;
        std::chrono::milliseconds interval{0};  // 0: one-shot
        std::function<void()> fire;
        bool cancelled = false;
    };
    std::unique_ptr<framework::ScheduleTimer> add(std::chrono::milliseconds delay,
                                                  std::chrono::milliseconds interval,
                                                  std::function<void()> fire);

    void setNow(QDateTime now);

    QDateTime _now;
    std::vector<std::shared_ptr<Pending>> _timers;
};

}  // namespace testing_support
