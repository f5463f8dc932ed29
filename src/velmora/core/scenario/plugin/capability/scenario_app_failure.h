#pragma once

#include <QString>
#include <optional>
#include <stdexcept>

namespace velmora {

enum class ScenarioAppFailureCode {
    manifestInvalid,
    providerMissing,
    dependencyUnsatisfied,
    subjectUnavailable,
    workspaceUnavailable,
    activationFailed
};

// The member name ("providerMissing").
QString scenarioAppFailureCodeName(ScenarioAppFailureCode code);
// "ScenarioAppFailureCode." and the member name.
QString toString(ScenarioAppFailureCode code);

// The failure of the scenario-app path (capability lookup, app resolution, activation). Its
// what() is "ScenarioAppFailure(" code [": " detail] "): " message.
class ScenarioAppFailure : public std::runtime_error {
public:
    ScenarioAppFailure(ScenarioAppFailureCode code, const QString& message,
                       std::optional<QString> detail = std::nullopt);

    ScenarioAppFailureCode code() const { return _code; }
    const QString& message() const { return _message; }
    const std::optional<QString>& detail() const { return _detail; }

private:
    ScenarioAppFailureCode _code;
    QString _message;
    std::optional<QString> _detail;
};

}  // namespace velmora
