#include "support/manual_schedule_clock.h"

#include <algorithm>

#include "framework/core/clock.h"

namespace testing_support {

namespace {

class ManualTimer : public framework::ScheduleTimer {
public:
    explicit ManualTimer(std::function<void()> cancel) : _cancel(std::move(cancel)) {}
    ~ManualTimer() override { _cancel(); }

private:
    std::function<void()> _cancel;
};

}  // namespace

ManualScheduleClock::ManualScheduleClock(QDateTime start) { setNow(std::move(start)); }

ManualScheduleClock::~ManualScheduleClock() { framework::Clock::setFixed(std::nullopt); }

void ManualScheduleClock::setNow(QDateTime now) {
    _now = std::move(now);
    framework::Clock::setFixed(_now);
}

std::unique_ptr<framework::ScheduleTimer> ManualScheduleClock::singleShot(
    std::chrono::milliseconds delay, std::function<void()> fire) {
    return add(delay, std::chrono::milliseconds(0), std::move(fire));
}

std::unique_ptr<framework::ScheduleTimer> ManualScheduleClock::periodic(
    std::chrono::milliseconds interval, std::function<void()> fire) {
    return add(interval, interval, std::move(fire));
}

std::unique_ptr<framework::ScheduleTimer> ManualScheduleClock::add(
    std::chrono::milliseconds delay, std::chrono::milliseconds interval,
    std::function<void()> fire) {
    auto pending =
        std::make_shared<Pending>(Pending{_now.addMSecs(delay.count()), interval, std::move(fire)});
    _timers.push_back(pending);
    std::weak_ptr<Pending> weak = pending;
    return std::make_unique<ManualTimer>([weak] {
        if (auto p = weak.lock()) p->cancelled = true;
    });
}

void ManualScheduleClock::advance(std::chrono::milliseconds by) {
    const QDateTime target = _now.addMSecs(by.count());
    for (;;) {
        std::erase_if(_timers, [](const auto& p) { return p->cancelled; });
        auto next = std::min_element(_timers.begin(), _timers.end(),
                                     [](const auto& a, const auto& b) { return a->due < b->due; });
        if (next == _timers.end() || (*next)->due > target) break;
        std::shared_ptr<Pending> due = *next;
        setNow(due->due);
        if (due->interval.count() > 0) {
            due->due = due->due.addMSecs(due->interval.count());
        } else {
            due->cancelled = true;
        }
        due->fire();
    }
    setNow(target);
}

std::vector<std::chrono::milliseconds> ManualScheduleClock::pendingDelays() const {
    std::vector<std::chrono::milliseconds> out;
    for (const auto& p : _timers) {
        if (!p->cancelled) out.emplace_back(_now.msecsTo(p->due));
    }
    return out;
}

}  // namespace testing_support
