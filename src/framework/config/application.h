#pragma once

#include <QString>
#include <QVariant>

#include "framework/core/event/event_bus.h"
#include "framework/platform/service_locator.h"

namespace framework {

// The static facade through which all code reaches the app event bus and the service locator.
class Application {
public:
    // The one bus of the process, built on first use and never reset.
    static EventBus& eventBus();
    static ServiceLocator& getIt() { return framework::getIt(); }

    static void emit(const QString& name, const QVariant& argument = {}) {
        eventBus().emit(name, argument);
    }
    static EventBus::Handle on(const QString& name, EventBus::Listener listener,
                               bool multi = false) {
        return eventBus().on(name, std::move(listener), multi);
    }
    static void off(const QString& name, EventBus::Handle handle) { eventBus().off(name, handle); }

    // Emits "toast" with the text; an empty text emits nothing.
    static void toast(const QString& text);
};

}  // namespace framework
