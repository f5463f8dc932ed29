#pragma once

#include <QCoreApplication>
#include <QCoroTask>
#include <exception>
#include <optional>
#include <utility>

namespace bench_support {

// Runs `task` to completion on this thread's event loop and gives its value; rethrows what the
// task threw. Waits as long as the task takes: a benchmark's run has no time limit.
template <class T>
T drive(QCoro::Task<T> task) {
    bool done = false;
    std::exception_ptr error;
    std::optional<T> value;
    [](QCoro::Task<T> t, bool* d, std::exception_ptr* e, std::optional<T>* v) -> QCoro::Task<> {
        try {
            v->emplace(co_await std::move(t));
        } catch (...) {
            *e = std::current_exception();
        }
        *d = true;
    }(std::move(task), &done, &error, &value);
    while (!done) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    if (error) std::rethrow_exception(error);
    return std::move(*value);
}

// The same for a task without a value.
inline void driveVoid(QCoro::Task<void> task) {
    drive([](QCoro::Task<void> t) -> QCoro::Task<bool> {
        co_await std::move(t);
        co_return true;
    }(std::move(task)));
}

}  // namespace bench_support
