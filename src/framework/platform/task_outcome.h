#pragma once

#include <QCoroTask>
#include <exception>
#include <optional>
#include <utility>

namespace framework {

// A task's value, or what it failed with, so that a continuation bound to an owner (bindAwait,
// bindTo) sees both and a failure never reaches a frame whose owner is gone.
template <class T>
struct TaskOutcome {
    std::optional<T> value;
    std::exception_ptr error;
};

template <class T>
QCoro::Task<TaskOutcome<T>> outcomeOf(QCoro::Task<T> task) {
    TaskOutcome<T> outcome;
    try {
        T value = co_await std::move(task);
        outcome.value = std::move(value);
    } catch (...) {
        outcome.error = std::current_exception();
    }
    co_return outcome;
}

// A task without a value: the outcome's value is true once it has ended without failing.
inline QCoro::Task<TaskOutcome<bool>> outcomeOf(QCoro::Task<> task) {
    TaskOutcome<bool> outcome;
    try {
        co_await std::move(task);
        outcome.value = true;
    } catch (...) {
        outcome.error = std::current_exception();
    }
    co_return outcome;
}

}  // namespace framework
