#pragma once

#include <QHash>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <vector>

namespace framework {

// Process-wide publish/subscribe keyed by event name, so components that do not know each other
// can talk. Delivery is synchronous, last registered first. UI thread only.
class EventBus {
public:
    using Listener = std::function<void(const QVariant&)>;
    // Names one registration for off(); 0 when on() registered nothing.
    using Handle = quint64;

    EventBus() = default;
    EventBus(const EventBus&) = delete;
    EventBus& operator=(const EventBus&) = delete;

    // Without `multi` a name holds one such registration, its owner's: while it has one, a new
    // one is ignored and 0 is returned. Listeners with `multi` are onlookers: they neither take
    // the name from its owner nor are refused by it.
    Handle on(const QString& name, Listener listener, bool multi = false);
    // Removes the registration; unknown names and handles are ignored.
    void off(const QString& name, Handle handle);
    // Calls the listeners registered before the emit started, newest first; one removed by an
    // earlier listener of the same emit is skipped. A listener that throws does not keep the
    // others from the event: they still run, then the first exception reaches the emitter.
    void emit(const QString& name, const QVariant& argument = {});

private:
    struct Registration {
        Handle handle = 0;
        std::shared_ptr<const Listener> listener;
        bool multi = true;
    };
    std::shared_ptr<const Listener> find(const QString& name, Handle handle) const;

    // A name is present only while it has at least one listener.
    QHash<QString, std::vector<Registration>> _listeners;
    Handle _nextHandle = 1;
};

// The text of an event argument for log lines, with secret values redacted and phone numbers
// masked to their last four digits.
QString eventArgumentText(const QVariant& argument);

}  // namespace framework
