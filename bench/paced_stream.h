#pragma once

// What the benches that stream pieces in real time share: the UI thread's own CPU time, which
// waiting for the next piece does not add to, and an event loop run (timers, the window's
// repaints) until the next piece is due.
#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <ctime>

namespace bench_support {

inline double threadMs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

inline void runUntil(std::chrono::steady_clock::time_point due) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        due - std::chrono::steady_clock::now());
    QEventLoop loop;
    QTimer::singleShot(std::max<qint64>(0, left.count()), &loop, &QEventLoop::quit);
    loop.exec();
}

}  // namespace bench_support
