#include "velmora/core/scenario/plugin/scenario_app_composition.h"

#include <QByteArray>
#include <QCryptographicHash>

namespace velmora {

using framework::Json;

namespace {

// Compact JSON, keys in insertion order: what the audit digest hashes.
QByteArray auditDigestText(const Json& snapshot) {
    return QByteArray::fromStdString(snapshot.dump());
}

}  // namespace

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
    return QString::fromLatin1(
        QCryptographicHash::hash(auditDigestText(snapshot), QCryptographicHash::Sha256).toHex());
}

}  // namespace velmora
