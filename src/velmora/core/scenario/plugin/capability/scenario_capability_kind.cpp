#include "velmora/core/scenario/plugin/capability/scenario_capability_kind.h"

namespace velmora {

QString scenarioCapabilityKindName(ScenarioCapabilityKind kind) {
    switch (kind) {
        case ScenarioCapabilityKind::subject:
            return QStringLiteral("subject");
        case ScenarioCapabilityKind::workspace:
            return QStringLiteral("workspace");
        case ScenarioCapabilityKind::bootstrap:
            return QStringLiteral("bootstrap");
        case ScenarioCapabilityKind::delivery:
            return QStringLiteral("delivery");
        case ScenarioCapabilityKind::renderer:
            return QStringLiteral("renderer");
        case ScenarioCapabilityKind::policy:
            return QStringLiteral("policy");
        case ScenarioCapabilityKind::artifact:
            return QStringLiteral("artifact");
    }
    return {};
}

QString toString(ScenarioCapabilityKind kind) {
    return QStringLiteral("ScenarioCapabilityKind.") + scenarioCapabilityKindName(kind);
}

}  // namespace velmora
