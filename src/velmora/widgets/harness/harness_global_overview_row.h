#pragma once

#include <QString>
#include <optional>

namespace velmora {

// One product, layer, client platform and execution profile of the global overview with the
// harness configuration the server holds for it.
struct HarnessGlobalOverviewRow {
    int product = 0;
    QString layer;
    QString clientPlatform;
    QString executionProfile;
    int namespaceCount = 0;
    int pluginPolicyCount = 0;
    int skillPolicyCount = 0;
    int agentPolicyCount = 0;
    int routingRuleCount = 0;
    int riskyPolicyCount = 0;
    int releaseCount = 0;
    int languageCount = 0;
    std::optional<QString> latestManifestVersion;
    std::optional<qint64> latestUpdatedAt;
    bool operator==(const HarnessGlobalOverviewRow&) const = default;
};

// "risk", "warning", "unconfigured" or "good".
QString resolveOverviewHealth(const HarnessGlobalOverviewRow& row);

}  // namespace velmora
