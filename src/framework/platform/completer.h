#pragma once

#include <coroutine>
#include <memory>
#include <optional>
#include <utility>

namespace framework {

// A value that one coroutine waits for and another code path supplies later (a one-shot
// promise). The waiting coroutine resumes inside complete(). One waiter per completer.
template <class T>
class Completer {
    struct State {
        std::optional<T> value;
        std::coroutine_handle<> waiter;
    };

public:
    class Awaiter {
    public:
        explicit Awaiter(std::shared_ptr<State> state) : _state(std::move(state)) {}
        bool await_ready() const noexcept { return _state->value.has_value(); }
        void await_suspend(std::coroutine_handle<> waiter) noexcept { _state->waiter = waiter; }
        T await_resume() { return std::move(*_state->value); }

    private:
        std::shared_ptr<State> _state;
    };

    Completer() : _state(std::make_shared<State>()) {}

    bool isCompleted() const { return _state->value.has_value(); }
    Awaiter future() const { return Awaiter(_state); }

    // The first completion counts; later ones are ignored.
    void complete(T value) {
        if (_state->value) return;
        _state->value.emplace(std::move(value));
        if (auto waiter = std::exchange(_state->waiter, {})) waiter.resume();
    }

private:
    std::shared_ptr<State> _state;
};

}  // namespace framework
