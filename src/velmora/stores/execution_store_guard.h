#pragma once

#include <QCoroTask>
#include <exception>
#include <memory>
#include <type_traits>
#include <utility>

namespace velmora {

// Thrown into a turn whose store is gone, so the frame unwinds without touching the store.
struct ExecutionStoreGone {};

// The owner-held guard of a turn: awaits `task`, then ends the frame with ExecutionStoreGone
// (also in place of the task's own failure) once `alive` has expired.
template <class T>
QCoro::Task<T> whileAlive(std::weak_ptr<bool> alive, QCoro::Task<T> task) {
    std::exception_ptr failure;
    if constexpr (std::is_void_v<T>) {
        try {
            co_await std::move(task);
        } catch (...) {
            failure = std::current_exception();
        }
        if (alive.expired()) throw ExecutionStoreGone{};
        if (failure) std::rethrow_exception(failure);
    } else {
        std::optional<T> value;
        try {
            value.emplace(co_await std::move(task));
        } catch (...) {
            failure = std::current_exception();
        }
        if (alive.expired()) throw ExecutionStoreGone{};
        if (failure) std::rethrow_exception(failure);
        co_return std::move(*value);
    }
}

}  // namespace velmora
