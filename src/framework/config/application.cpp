#include "framework/config/application.h"

namespace framework {

EventBus& Application::eventBus() {
    static EventBus bus;
    return bus;
}

void Application::toast(const QString& text) {
    if (!text.isEmpty()) emit(QStringLiteral("toast"), text);
}

}  // namespace framework
