#pragma once

#include <memory>

#include "velmora/core/tool/tool_definition.h"

namespace velmora {

class TodoList;

// The "todowrite" tool: adds drafts, updates, deletes and clears todo items, one action per
// call or a batch of "operations". It never sets an item's status. An update or delete of an id
// that is not among the visible items fails with "Todo item not found: <id>". Failures are plain
// results titled "TodoWrite Failed"; a failed batch operation is recorded in the batch's
// results. UI thread only.
class TodoWriteTool : public ToolDefinition {
public:
    explicit TodoWriteTool(std::shared_ptr<TodoList> store);

    QString id() const override;
    QString description() const override;
    Json inputSchema() const override;
    // Throws JsonTypeError for an "action" that is not a text.
    bool validateParameters(const Json& params) const override;
    QCoro::Task<ToolExecutionResult> execute(Json params, ToolContext context) override;

private:
    QCoro::Task<ToolExecutionResult> executeSingle(QString action, Json params);
    QCoro::Task<ToolExecutionResult> executeBatch(Json operations);

    std::shared_ptr<TodoList> _store;
};

}  // namespace velmora
