#pragma once

#include "velmora/core/tool/tool_definition.h"

namespace quintarel {

using framework::Json;

// The "skill_manage" tool: creates, reads, lists, updates, patches and deletes the active
// Murn's reusable skills through the SkillRegistry, looked up with the MurnToolContext and the
// NudgeEngine in the global service locator on every call. Descriptions that the memory
// scanner refuses are not written. Every answer is a plain result in Chinese. UI thread.
class SkillManageTool : public velmora::ToolDefinition {
public:
    QString id() const override;
    QString description() const override;
    Json inputSchema() const override;
    // Throws framework::JsonTypeError for a key read as text that holds another type.
    bool validateParameters(const Json& params) const override;
    QCoro::Task<velmora::ToolExecutionResult> execute(Json params,
                                                      velmora::ToolContext context) override;
};

}  // namespace quintarel
