#include "velmora/core/eventbus/velmic_bus.h"

#include <QMetaMethod>
#include <algorithm>

#include "framework/core/errors.h"
#include "velmora/core/eventbus/eventbus_logging.h"

namespace velmora {

VelmicSubscription::VelmicSubscription(VelmicSubscription&& other) noexcept
    : _type(other._type), _id(std::exchange(other._id, 0)) {}

VelmicSubscription& VelmicSubscription::operator=(VelmicSubscription&& other) noexcept {
    if (this != &other) {
        cancel();
        _type = other._type;
        _id = std::exchange(other._id, 0);
    }
    return *this;
}

VelmicSubscription::~VelmicSubscription() { cancel(); }

void VelmicSubscription::cancel() {
    if (_id != 0) VelmicBus::instance().remove(_type, std::exchange(_id, 0));
}

bool VelmicSubscription::isActive() const {
    return _id != 0 && VelmicBus::instance().contains(_type, _id);
}

VelmicBus::VelmicBus() { qCInfo(lcVelmicBus) << "VelmicBus initialized"; }

VelmicBus& VelmicBus::instance() {
    static VelmicBus* bus = new VelmicBus();  // lives for the process
    return *bus;
}

void VelmicBus::resetForTesting() {
    VelmicBus& bus = instance();
    bus._listeners.clear();
    bus._disposed = false;
}

void VelmicBus::ensureOpen() const {
    if (_disposed) throw framework::StateError(QStringLiteral("VelmicBus has been disposed"));
}

void VelmicBus::emitEvent(std::shared_ptr<const AppEvent> event, std::type_index type) {
    ensureOpen();
    qCDebug(lcVelmicBus).noquote() << QStringLiteral("Event emitted: ") + event->className() +
                                          QStringLiteral(" - ") + event->logText();
    if (isSignalConnected(QMetaMethod::fromSignal(&VelmicBus::eventEmitted))) {
        QMetaObject::invokeMethod(
            this, [this, event] { Q_EMIT eventEmitted(event); }, Qt::QueuedConnection);
    }
    const auto it = _listeners.find(type);
    if (it == _listeners.end()) return;
    // A listener may subscribe or cancel while the event is delivered: deliver to the listeners
    // present now that are still subscribed when their turn comes.
    const std::vector<std::shared_ptr<Listener>> current = it->second;
    for (const auto& listener : current) {
        if (!contains(type, listener->id)) continue;
        try {
            listener->call(*event);
        } catch (const std::exception& e) {
            qCWarning(lcVelmicBus).noquote()
                << QStringLiteral("Listener of %1 failed (non-fatal): %2")
                       .arg(event->className(), QString::fromUtf8(e.what()));
        } catch (...) {
            qCWarning(lcVelmicBus).noquote()
                << QStringLiteral("Listener of %1 failed (non-fatal): unknown error")
                       .arg(event->className());
        }
    }
}

VelmicSubscription VelmicBus::subscribe(std::type_index type,
                                        std::function<void(const AppEvent&)> call) {
    ensureOpen();
    const quint64 id = _nextId++;
    _listeners[type].push_back(std::make_shared<Listener>(Listener{id, std::move(call)}));
    return VelmicSubscription(type, id);
}

void VelmicBus::remove(std::type_index type, quint64 id) {
    const auto it = _listeners.find(type);
    if (it == _listeners.end()) return;
    auto& list = it->second;
    list.erase(
        std::remove_if(list.begin(), list.end(), [id](const auto& l) { return l->id == id; }),
        list.end());
}

bool VelmicBus::contains(std::type_index type, quint64 id) const {
    const auto it = _listeners.find(type);
    if (it == _listeners.end()) return false;
    return std::any_of(it->second.begin(), it->second.end(),
                       [id](const auto& l) { return l->id == id; });
}

void VelmicBus::unsubscribeAll() {
    size_t count = 0;
    for (const auto& entry : _listeners) count += entry.second.size();
    _listeners.clear();
    qCDebug(lcVelmicBus).noquote()
        << QStringLiteral("Unsubscribed all subscriptions (%1 total)").arg(count);
}

void VelmicBus::dispose() {
    if (_disposed) return;
    qCInfo(lcVelmicBus) << "Disposing VelmicBus...";
    unsubscribeAll();
    _disposed = true;
    qCInfo(lcVelmicBus) << "VelmicBus disposed";
}

}  // namespace velmora
