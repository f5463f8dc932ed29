#include "velmora/core/plugin/plugin_component.h"

namespace velmora {

QString componentName(const PluginComponent& component) {
    return std::visit([](const auto& c) { return c.name; }, component);
}

QString componentDescription(const PluginComponent& component) {
    return std::visit([](const auto& c) { return c.description; }, component);
}

QString componentType(const PluginComponent& component) {
    switch (component.index()) {
        case 0:
            return QStringLiteral("command");
        case 1:
            return QStringLiteral("agent");
        case 2:
            return QStringLiteral("hook");
        default:
            return QStringLiteral("skill");
    }
}

}  // namespace velmora
