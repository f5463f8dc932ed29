#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "velmora/core/eventbus/velmic_events.h"

namespace velmora {

// A listener registration on the bus; cancels itself when destroyed (or on cancel()).
class VelmicSubscription {
public:
    VelmicSubscription() = default;
    VelmicSubscription(VelmicSubscription&& other) noexcept;
    VelmicSubscription& operator=(VelmicSubscription&& other) noexcept;
    VelmicSubscription(const VelmicSubscription&) = delete;
    VelmicSubscription& operator=(const VelmicSubscription&) = delete;
    ~VelmicSubscription();

    void cancel();
    bool isActive() const;

private:
    friend class VelmicBus;
    VelmicSubscription(std::type_index type, quint64 id) : _type(type), _id(id) {}

    std::type_index _type = typeid(void);
    quint64 _id = 0;
};

// The agent framework's own in-process event bus (apart from the application's bus). Listeners
// subscribe to an event class and receive events of exactly that class, synchronously inside
// emit, in subscription order; there is no replay. A listener's exception is caught and logged
// "(non-fatal)"; it never reaches the producer. Every event also goes, queued, to the general
// stream (eventEmitted). UI thread only.
class VelmicBus : public QObject {
    Q_OBJECT
public:
    // The process-wide bus, created on first use.
    static VelmicBus& instance();
    // Tests: back to the state of a new bus (no listeners, not disposed).
    static void resetForTesting();

    // Throws StateError "VelmicBus has been disposed" after dispose().
    template <class E>
    void emit(E event) {
        static_assert(std::is_base_of_v<AppEvent, E>);
        emitEvent(std::make_shared<const E>(std::move(event)), typeid(E));
    }

    // Throws StateError "VelmicBus has been disposed" after dispose().
    template <class E>
    [[nodiscard]] VelmicSubscription on(std::function<void(const E&)> listener) {
        static_assert(std::is_base_of_v<AppEvent, E>);
        return subscribe(typeid(E), [listener = std::move(listener)](const AppEvent& event) {
            listener(static_cast<const E&>(event));
        });
    }

    // Cancels every subscription; logs how many.
    void unsubscribeAll();
    // Cancels every subscription and refuses further emit and on. A second call does nothing.
    void dispose();

Q_SIGNALS:
    // The general stream: every event, delivered after emit has returned.
    void eventEmitted(std::shared_ptr<const velmora::AppEvent> event);

private:
    friend class VelmicSubscription;
    struct Listener {
        quint64 id;
        std::function<void(const AppEvent&)> call;
    };

    VelmicBus();
    void emitEvent(std::shared_ptr<const AppEvent> event, std::type_index type);
    VelmicSubscription subscribe(std::type_index type, std::function<void(const AppEvent&)> call);
    void remove(std::type_index type, quint64 id);
    bool contains(std::type_index type, quint64 id) const;
    void ensureOpen() const;

    std::unordered_map<std::type_index, std::vector<std::shared_ptr<Listener>>> _listeners;
    quint64 _nextId = 1;
    bool _disposed = false;
};

}  // namespace velmora
