#include "velmora/core/agent/tool_round.h"

#include "framework/core/clock.h"
#include "velmora/core/tool/tool_execution_result.h"

namespace velmora {

QStringList offeredToolNames(const framework::Json& definitions) {
    QStringList names;
    for (const framework::Json& definition : definitions) {
        const framework::Json name = definition.value("function", framework::Json::object())
                                         .value("name", framework::Json());
        names.append(name.is_string() ? name.get<QString>() : QStringLiteral("unknown"));
    }
    return names;
}

std::optional<QString> unofferedToolRefusal(const QSet<QString>& offered, const QString& name) {
    if (offered.contains(name)) return std::nullopt;
    return QStringLiteral("Tool `") + name + QStringLiteral("` was not offered in this request.");
}

ToolCallRecord returnedToolCallRecord(const QString& id, const QString& name, framework::Json input,
                                      const ToolExecutionResult& result) {
    const bool failed = result.isError();
    ToolCallRecord record;
    record.id = id;
    record.toolName = name;
    record.input = std::move(input);
    record.output = result.output();
    if (failed) record.error = result.output();
    record.timestamp = framework::Clock::now().toLocalTime();
    record.isSuccess = !failed;
    return record;
}

ToolCallRecord failedToolCallRecord(const QString& id, const QString& name, framework::Json input,
                                    const QString& error) {
    ToolCallRecord record;
    record.id = id;
    record.toolName = name;
    record.input = std::move(input);
    record.error = error;
    record.timestamp = framework::Clock::now().toLocalTime();
    record.isSuccess = false;
    return record;
}

}  // namespace velmora
