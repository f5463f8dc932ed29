#pragma once

#include <QString>
#include <variant>

#include "velmora/core/plugin/agent_component.h"
#include "velmora/core/plugin/hook_component.h"
#include "velmora/core/plugin/skill_component.h"

namespace velmora {

// One part of a loaded plug-in.
using PluginComponent =
    std::variant<CommandComponent, AgentComponent, HookComponent, SkillComponent>;

QString componentName(const PluginComponent& component);
QString componentDescription(const PluginComponent& component);
// "command", "agent", "hook" or "skill".
QString componentType(const PluginComponent& component);

}  // namespace velmora
