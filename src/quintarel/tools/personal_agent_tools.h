#pragma once

#include "velmora/core/tool/personal_agent_tool_factory.h"

namespace quintarel {

// The factory the personal-agent workspace registers in the global service locator, so that
// every tool manager offers "memory", "skill_manage" and "session_search".
velmora::PersonalAgentToolFactory personalAgentToolFactory();

}  // namespace quintarel
