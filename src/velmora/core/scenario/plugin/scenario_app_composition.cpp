#include "velmora/core/scenario/plugin/scenario_app_composition.h"

#include "velmora/core/utils/compact_json.h"

namespace velmora {

using framework::Json;

Json ScenarioAppComposition::toAuditSnapshot() const {
    Json providerMap = Json::object();
    for (const auto& [kind, provider] : providers) {
        const ScenarioCapabilityDescriptor& descriptor = provider->descriptor();
        providerMap[scenarioCapabilityKindName(kind).toStdString()] = {
            {"id", descriptor.id},
            {"apiVersion", descriptor.apiVersion},
            {"owner", descriptor.owner}};
    }
    Json snapshot = Json::object();
    snapshot["scenarioId"] = scenario.id;
    snapshot["scenarioVersion"] = scenario.version;
    snapshot["manifest"] = manifest.toJson();
    snapshot["profileType"] = subject.profileType;
    snapshot["profileId"] = subject.profileId;
    snapshot["workspaceId"] = workspaceId;
    snapshot["policyDecision"] = policyDecision.policyDecision;
    snapshot["providers"] = std::move(providerMap);
    return snapshot;
}

QString ScenarioAppComposition::auditDigest() const {
    Json snapshot = toAuditSnapshot();
    snapshot.erase("profileId");
    return compactJsonSha256(snapshot, JsonKeyOrder::Insertion);
}

}  // namespace velmora
