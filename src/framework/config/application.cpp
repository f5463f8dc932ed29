#include "framework/config/application.h"

#include "framework/core/event/event_type.h"

namespace framework {

EventBus& Application::eventBus() {
    static EventBus bus;
    return bus;
}

void Application::toast(const QString& text) {
    if (!text.isEmpty()) emit(EventType::toast, text);
}

}  // namespace framework
