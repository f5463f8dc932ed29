#pragma once

#include <QSet>
#include <QString>
#include <QStringList>
#include <optional>

#include "framework/core/json/json.h"
#include "velmora/records/tool_call_record.h"

namespace velmora {

class ToolExecutionResult;

// The steps of one tool call that both agent loops take alike: the streamed chat turn
// (ExecutionStore) and the sub-agent run (AgentExecutor). Each loop answers the model, logs and
// publishes events in its own way around them; the tool lookup and the permission question are
// the tools' own (AgentTools::executeTool). Any thread.

// The function names of the tool definitions a request sends, in their order: the tools the
// request offers. A definition without a text name counts as "unknown".
QStringList offeredToolNames(const framework::Json& definitions);

// "Tool `<name>` was not offered in this request." when the request did not offer the tool:
// such a call never runs and the model gets this text back. None when the tool was offered.
std::optional<QString> unofferedToolRefusal(const QSet<QString>& offered, const QString& name);

// The record of a call whose tool returned a result: its output, the output again as the error
// when the result is an error, success when it is not; stamped with the local time now.
ToolCallRecord returnedToolCallRecord(const QString& id, const QString& name, framework::Json input,
                                      const ToolExecutionResult& result);

// The record of a call that ended without a result (refused before it ran, or thrown): no
// output, the error text, no success; stamped with the local time now.
ToolCallRecord failedToolCallRecord(const QString& id, const QString& name, framework::Json input,
                                    const QString& error);

}  // namespace velmora
