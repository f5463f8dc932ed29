#include "velmora/core/scenario/plugin/capability/scenario_app_failure.h"

namespace velmora {

namespace {

QString scenarioAppFailureText(ScenarioAppFailureCode code, const QString& message,
                               const std::optional<QString>& detail) {
    QString text = QStringLiteral("ScenarioAppFailure(") + scenarioAppFailureCodeName(code);
    if (detail) text += QStringLiteral(": ") + *detail;
    return text + QStringLiteral("): ") + message;
}

}  // namespace

QString scenarioAppFailureCodeName(ScenarioAppFailureCode code) {
    switch (code) {
        case ScenarioAppFailureCode::manifestInvalid:
            return QStringLiteral("manifestInvalid");
        case ScenarioAppFailureCode::providerMissing:
            return QStringLiteral("providerMissing");
        case ScenarioAppFailureCode::dependencyUnsatisfied:
            return QStringLiteral("dependencyUnsatisfied");
        case ScenarioAppFailureCode::subjectUnavailable:
            return QStringLiteral("subjectUnavailable");
        case ScenarioAppFailureCode::workspaceUnavailable:
            return QStringLiteral("workspaceUnavailable");
        case ScenarioAppFailureCode::activationFailed:
            return QStringLiteral("activationFailed");
    }
    return {};
}

QString toString(ScenarioAppFailureCode code) {
    return QStringLiteral("ScenarioAppFailureCode.") + scenarioAppFailureCodeName(code);
}

ScenarioAppFailure::ScenarioAppFailure(ScenarioAppFailureCode code, const QString& message,
                                       std::optional<QString> detail)
    : std::runtime_error(scenarioAppFailureText(code, message, detail).toStdString()),
      _code(code),
      _message(message),
      _detail(std::move(detail)) {}

}  // namespace velmora
