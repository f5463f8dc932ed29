#pragma once

#include <QCoroTask>
#include <exception>
#include <map>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

#include "framework/platform/completer.h"

namespace velmora {

// Thrown into a turn whose store is gone, so the frame unwinds without touching the store.
struct ExecutionStoreGone {};

// The store's life as its turns see it. The store holds the only strong reference and calls
// end() when it goes: every wait guarded by whileAlive then resumes at once, before the store's
// members go, and throws ExecutionStoreGone, so no frame of a turn stays suspended on work
// (a tool, a dialog) that outlives the store. UI thread only.
class TurnLifetime {
public:
    TurnLifetime() = default;
    TurnLifetime(const TurnLifetime&) = delete;
    TurnLifetime& operator=(const TurnLifetime&) = delete;
    ~TurnLifetime() { end(); }

    bool isOver() const { return _over; }
    // Resumes every watched wait with false; later watches are told at once.
    void end() {
        _over = true;
        // Resuming a wait can end other waits, which unwatch themselves meanwhile.
        while (!_waits.empty()) {
            framework::Completer<bool> wait = _waits.begin()->second;
            _waits.erase(_waits.begin());
            wait.complete(false);
        }
    }
    int watch(framework::Completer<bool> wait) {
        if (_over) {
            wait.complete(false);
            return 0;
        }
        const int id = ++_lastId;
        _waits.emplace(id, std::move(wait));
        return id;
    }
    void unwatch(int id) { _waits.erase(id); }

private:
    bool _over = false;
    int _lastId = 0;
    std::map<int, framework::Completer<bool>> _waits;
};

namespace detail {

template <class T>
struct GuardedOutcome {
    std::optional<std::conditional_t<std::is_void_v<T>, bool, T>> value;
    std::exception_ptr failure;
};

// Runs `task` to its end, whoever still waits, and tells `done`.
template <class T>
QCoro::Task<> settleGuarded(QCoro::Task<T> task, std::shared_ptr<GuardedOutcome<T>> outcome,
                            framework::Completer<bool> done) {
    try {
        if constexpr (std::is_void_v<T>) {
            co_await std::move(task);
            outcome->value.emplace(true);
        } else {
            outcome->value.emplace(co_await std::move(task));
        }
    } catch (...) {
        outcome->failure = std::current_exception();
    }
    done.complete(true);
}

}  // namespace detail

// The owner-held guard of a turn: awaits `task` and ends the frame with ExecutionStoreGone
// (also in place of the task's own result or failure) once `alive` has ended, at once when it
// ends during the wait. The task itself then runs on to its own end without the frame.
template <class T>
QCoro::Task<T> whileAlive(std::weak_ptr<TurnLifetime> alive, QCoro::Task<T> task) {
    const auto outcome = std::make_shared<detail::GuardedOutcome<T>>();
    framework::Completer<bool> done;
    // Detached: started here, it outlives this frame when the store goes first.
    detail::settleGuarded(std::move(task), outcome, done);
    int watched = 0;
    if (const auto lifetime = alive.lock())
        watched = lifetime->watch(done);
    else
        done.complete(false);
    // Named: g++ 12 destroys a temporary awaiter of a co_await expression twice.
    auto answer = done.future();
    co_await answer;
    const auto lifetime = alive.lock();
    if (!lifetime || lifetime->isOver()) throw ExecutionStoreGone{};
    lifetime->unwatch(watched);
    if (outcome->failure) std::rethrow_exception(outcome->failure);
    if constexpr (!std::is_void_v<T>) co_return std::move(*outcome->value);
}

}  // namespace velmora
