#pragma once

#include <memory>

#include "velmora/core/tool/tool_definition.h"

namespace velmora {

class TodoList;

// The "todoread" tool: the chat's todo list as the store's text or as a JSON listing. Failures
// are plain results titled "TodoRead Failed". UI thread only.
class TodoReadTool : public ToolDefinition {
public:
    explicit TodoReadTool(std::shared_ptr<TodoList> store);

    QString id() const override;
    QString description() const override;
    Json inputSchema() const override;
    bool validateParameters(const Json& params) const override;
    QCoro::Task<ToolExecutionResult> execute(Json params, ToolContext context) override;

private:
    std::shared_ptr<TodoList> _store;
};

}  // namespace velmora
