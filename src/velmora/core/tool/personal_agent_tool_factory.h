#pragma once

#include <functional>
#include <memory>
#include <vector>

namespace velmora {

class ToolDefinition;

// Builds fresh instances of the personal-agent tools ("memory", "skill_manage",
// "session_search", in that order). The personal-agent package, which holds them, registers
// one in the global service locator; every tool manager registers what it builds after "task".
struct PersonalAgentToolFactory {
    std::function<std::vector<std::shared_ptr<ToolDefinition>>()> build;
};

}  // namespace velmora
