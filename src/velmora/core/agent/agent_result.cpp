#include "velmora/core/agent/agent_result.h"

#include <cmath>

#include "velmora/records/local_date_time.h"

namespace velmora {

using framework::Json;

AgentResult::AgentResult(QString agentId, QString agentName, bool success,
                         std::chrono::microseconds executionTime, std::optional<QString> content,
                         std::optional<QString> error, std::optional<Json> structuredOutput)
    : _agentId(std::move(agentId)),
      _agentName(std::move(agentName)),
      _success(success),
      _content(std::move(content)),
      _error(std::move(error)),
      _executionTime(executionTime),
      _structuredOutput(std::move(structuredOutput)) {}

Json AgentResult::toJson() const {
    Json out = Json::object();
    out["agentId"] = _agentId;
    out["agentName"] = _agentName;
    out["success"] = _success;
    out["output"] = framework::json::orNull(_content);
    out["error"] = framework::json::orNull(_error);
    out["executionTimeMs"] =
        std::chrono::duration_cast<std::chrono::milliseconds>(_executionTime).count();
    out["references"] = _references;
    out["confidence"] = _confidence;
    if (_structuredOutput) out["structuredOutput"] = *_structuredOutput;
    out["timestamp"] = toIsoLocal(_timestamp);
    return out;
}

QString AgentResult::toString() const {
    const QString head = QStringLiteral("AgentResult(agent: ") + _agentName + QStringLiteral(" (") +
                         _agentId + QStringLiteral("), success: ");
    if (!_success) {
        return head + QStringLiteral("false, error: ") + _error.value_or(QStringLiteral("null")) +
               QLatin1Char(')');
    }
    return head + QStringLiteral("true, content: ") +
           (_content ? _content->left(50) : QStringLiteral("null")) +
           QStringLiteral("..., confidence: ") + QString::number(std::lround(_confidence * 100)) +
           QStringLiteral("%)");
}

}  // namespace velmora
