#include "velmora/core/scenario/runtime/scenario_run_enums.h"

#include <array>

namespace velmora {
namespace {

constexpr std::array kRunStatusNames = {"draft",     "running", "paused",  "waitingInput",
                                        "completed", "failed",  "archived"};
constexpr std::array kRuntimeScopeNames = {"system", "account",         "whiteboard",
                                           "murn",   "clinicalProject", "clientWorkspace"};
constexpr std::array kRunScopeNames = {"patient", "account"};
constexpr std::array kAssetTypeNames = {"image", "audio", "file"};

template <class Enum, std::size_t N>
std::optional<Enum> runEnumFromName(const framework::Json& value,
                                    const std::array<const char*, N>& names) {
    if (!value.is_string()) return std::nullopt;
    const std::string& text = value.get_ref<const std::string&>();
    for (std::size_t i = 0; i < N; ++i) {
        if (text == names[i]) return Enum(i);
    }
    return std::nullopt;
}

}  // namespace

QString scenarioRunStatusName(ScenarioRunStatus status) {
    return QString::fromLatin1(kRunStatusNames[std::size_t(status)]);
}
QString scenarioRuntimeScopeName(ScenarioRuntimeScope scope) {
    return QString::fromLatin1(kRuntimeScopeNames[std::size_t(scope)]);
}
QString scenarioRunScopeName(ScenarioRunScope scope) {
    return QString::fromLatin1(kRunScopeNames[std::size_t(scope)]);
}
QString scenarioAssetTypeName(ScenarioAssetType type) {
    return QString::fromLatin1(kAssetTypeNames[std::size_t(type)]);
}

std::optional<ScenarioRunStatus> scenarioRunStatusFromName(const framework::Json& value) {
    return runEnumFromName<ScenarioRunStatus>(value, kRunStatusNames);
}
std::optional<ScenarioRuntimeScope> scenarioRuntimeScopeFromName(const framework::Json& value) {
    return runEnumFromName<ScenarioRuntimeScope>(value, kRuntimeScopeNames);
}
std::optional<ScenarioRunScope> scenarioRunScopeFromName(const framework::Json& value) {
    return runEnumFromName<ScenarioRunScope>(value, kRunScopeNames);
}

QString toString(ScenarioRunStatus status) {
    return QStringLiteral("ScenarioRunStatus.") + scenarioRunStatusName(status);
}
QString toString(ScenarioRuntimeScope scope) {
    return QStringLiteral("ScenarioRuntimeScope.") + scenarioRuntimeScopeName(scope);
}
QString toString(ScenarioRunScope scope) {
    return QStringLiteral("ScenarioRunScope.") + scenarioRunScopeName(scope);
}
QString toString(ScenarioAssetType type) {
    return QStringLiteral("ScenarioAssetType.") + scenarioAssetTypeName(type);
}

void to_json(framework::Json& j, ScenarioRunStatus status) { j = scenarioRunStatusName(status); }
void to_json(framework::Json& j, ScenarioRuntimeScope scope) {
    j = scenarioRuntimeScopeName(scope);
}
void to_json(framework::Json& j, ScenarioRunScope scope) { j = scenarioRunScopeName(scope); }

}  // namespace velmora
