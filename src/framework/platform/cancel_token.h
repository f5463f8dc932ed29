#pragma once

#include <functional>
#include <memory>

namespace framework {

struct CancelTokenState;

// A request to stop waiting work, handed beside a call. Copies share one state: cancel() on any
// copy runs every subscribed callback once, synchronously, and later subscribers at once. A
// default-constructed token is never cancelled unless someone cancels it. UI thread only.
class CancelToken {
public:
    // Unsubscribes its callback when destroyed.
    class Subscription {
    public:
        Subscription() = default;
        Subscription(Subscription&& other) noexcept;
        Subscription& operator=(Subscription&& other) noexcept;
        Subscription(const Subscription&) = delete;
        Subscription& operator=(const Subscription&) = delete;
        ~Subscription();

    private:
        friend class CancelToken;
        Subscription(std::weak_ptr<CancelTokenState> state, int id);
        std::weak_ptr<CancelTokenState> _state;
        int _id = 0;
    };

    CancelToken();

    void cancel() const;
    bool isCancelled() const;
    // `onCancel` runs when the token is cancelled while the subscription lives (at once when it
    // is cancelled already).
    [[nodiscard]] Subscription subscribe(std::function<void()> onCancel) const;

private:
    std::shared_ptr<CancelTokenState> _state;
};

}  // namespace framework
