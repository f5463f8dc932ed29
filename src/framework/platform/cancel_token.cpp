#include "framework/platform/cancel_token.h"

#include <map>
#include <utility>

namespace framework {

struct CancelTokenState {
    bool cancelled = false;
    int nextId = 1;
    std::map<int, std::function<void()>> callbacks;
};

CancelToken::Subscription::Subscription(std::weak_ptr<CancelTokenState> state, int id)
    : _state(std::move(state)), _id(id) {}

CancelToken::Subscription::Subscription(Subscription&& other) noexcept
    : _state(std::move(other._state)), _id(std::exchange(other._id, 0)) {}

CancelToken::Subscription& CancelToken::Subscription::operator=(Subscription&& other) noexcept {
    if (this != &other) {
        if (auto state = _state.lock()) state->callbacks.erase(_id);
        _state = std::move(other._state);
        _id = std::exchange(other._id, 0);
    }
    return *this;
}

CancelToken::Subscription::~Subscription() {
    if (auto state = _state.lock()) state->callbacks.erase(_id);
}

CancelToken::CancelToken() : _state(std::make_shared<CancelTokenState>()) {}

void CancelToken::cancel() const {
    if (std::exchange(_state->cancelled, true)) return;
    // A callback may drop other subscriptions: run from a copy.
    const auto callbacks = std::exchange(_state->callbacks, {});
    for (const auto& [id, callback] : callbacks) callback();
}

bool CancelToken::isCancelled() const { return _state->cancelled; }

CancelToken::Subscription CancelToken::subscribe(std::function<void()> onCancel) const {
    if (_state->cancelled) {
        onCancel();
        return {};
    }
    const int id = _state->nextId++;
    _state->callbacks.emplace(id, std::move(onCancel));
    return Subscription(_state, id);
}

}  // namespace framework
