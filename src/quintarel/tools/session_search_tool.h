#pragma once

#include "velmora/core/tool/tool_definition.h"

namespace quintarel {

using framework::Json;

// The "session_search" tool: the active Murn's earlier conversations that share words with a
// query, as the MurnSessionSearch's "<memory-context>" block. The service and the
// MurnToolContext are looked up in the global service locator on every call; without either the
// answer is a plain skip result. A failing search is an error result. UI thread.
class SessionSearchTool : public velmora::ToolDefinition {
public:
    QString id() const override;
    QString description() const override;
    Json inputSchema() const override;
    // Throws framework::JsonTypeError for a "query" that is no text.
    bool validateParameters(const Json& params) const override;
    // Throws framework::JsonTypeError for a "limit" that is not an integer.
    QCoro::Task<velmora::ToolExecutionResult> execute(Json params,
                                                      velmora::ToolContext context) override;
};

}  // namespace quintarel
