#include "quintarel/tools/personal_agent_tools.h"

#include "quintarel/tools/memory_tool.h"
#include "quintarel/tools/session_search_tool.h"
#include "quintarel/tools/skill_manage_tool.h"

namespace quintarel {

velmora::PersonalAgentToolFactory personalAgentToolFactory() {
    return {[] {
        return std::vector<std::shared_ptr<velmora::ToolDefinition>>{
            std::make_shared<MemoryTool>(), std::make_shared<SkillManageTool>(),
            std::make_shared<SessionSearchTool>()};
    }};
}

}  // namespace quintarel
