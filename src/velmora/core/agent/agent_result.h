#pragma once

#include <QDateTime>
#include <QString>
#include <chrono>
#include <optional>

#include "framework/core/json/json.h"

namespace velmora {

// The result of one agent run; immutable once built. `content` is the run's output text,
// `error` the failure text, `structuredOutput` the structured-output map when a JSON contract
// applied. `references` and `confidence` keep their defaults.
class AgentResult {
public:
    AgentResult(QString agentId, QString agentName, bool success,
                std::chrono::microseconds executionTime,
                std::optional<QString> content = std::nullopt,
                std::optional<QString> error = std::nullopt,
                std::optional<framework::Json> structuredOutput = std::nullopt);

    const QString& agentId() const { return _agentId; }
    const QString& agentName() const { return _agentName; }
    bool success() const { return _success; }
    const std::optional<QString>& content() const { return _content; }
    const std::optional<QString>& error() const { return _error; }
    std::chrono::microseconds executionTime() const { return _executionTime; }
    const framework::Json& references() const { return _references; }
    double confidence() const { return _confidence; }
    const std::optional<framework::Json>& structuredOutput() const { return _structuredOutput; }
    const QDateTime& timestamp() const { return _timestamp; }

    // "agentId", "agentName", "success", "output", "error", "executionTimeMs", "references",
    // "confidence", "structuredOutput" (only when present), "timestamp".
    framework::Json toJson() const;
    // "AgentResult(agent: <name> (<id>), success: true, content: <first 50>..., confidence:
    // <percent>%)", or "…, success: false, error: <error>)".
    QString toString() const;

private:
    QString _agentId;
    QString _agentName;
    bool _success;
    std::optional<QString> _content;
    std::optional<QString> _error;
    std::chrono::microseconds _executionTime;
    framework::Json _references = framework::Json::array();
    double _confidence = 1.0;
    std::optional<framework::Json> _structuredOutput;
    QDateTime _timestamp = QDateTime::currentDateTime();
};

}  // namespace velmora
