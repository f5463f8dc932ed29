#pragma once

#include <QCoroTask>
#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <utility>

#include "support/run_task.h"

namespace bench_support {

// Runs `task` on this thread's event loop while a timer ticks every `interval`; gives the task's
// result and the longest gap between two ticks in milliseconds, i.e. how long a window on this
// thread would freeze.
template <class T>
std::pair<T, qint64> runMeasuringUiGap(QCoro::Task<T> task, std::chrono::milliseconds interval,
                                       std::chrono::milliseconds limit = std::chrono::minutes(5)) {
    QElapsedTimer clock;
    clock.start();
    qint64 last = 0;
    qint64 longest = 0;
    QTimer ticker;
    ticker.setInterval(interval);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        const qint64 now = clock.elapsed();
        longest = std::max(longest, now - last);
        last = now;
    });
    ticker.start();
    T result = testing_support::runTask(std::move(task), limit);
    return {std::move(result), std::max(longest, clock.elapsed() - last)};
}

}  // namespace bench_support
