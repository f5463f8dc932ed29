#include "velmora/core/plugin/hook_component.h"

#include <array>
#include <utility>

namespace velmora {

namespace {

constexpr std::array<std::pair<HookEventType, const char*>, 9> kEvents = {{
    {HookEventType::preToolUse, "preToolUse"},
    {HookEventType::postToolUse, "postToolUse"},
    {HookEventType::stop, "stop"},
    {HookEventType::subagentStop, "subagentStop"},
    {HookEventType::sessionStart, "sessionStart"},
    {HookEventType::sessionEnd, "sessionEnd"},
    {HookEventType::userPromptSubmit, "userPromptSubmit"},
    {HookEventType::preCompact, "preCompact"},
    {HookEventType::notification, "notification"},
}};

}  // namespace

HookEventType hookEventTypeFromText(const QString& text) {
    const QString lower = text.toLower();
    for (const auto& [type, name] : kEvents) {
        if (lower == QString::fromLatin1(name).toLower()) return type;
    }
    return HookEventType::stop;
}

QString hookEventTypeText(HookEventType type) {
    for (const auto& [candidate, name] : kEvents) {
        if (candidate == type) return QStringLiteral("HookEventType.") + QString::fromLatin1(name);
    }
    return {};
}

QString HookComponent::toString() const {
    return QStringLiteral("HookComponent(name: ") + name + QStringLiteral(", eventType: ") +
           hookEventTypeText(eventType) + u')';
}

}  // namespace velmora
