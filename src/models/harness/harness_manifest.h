#pragma once

#include <QList>
#include <QString>
#include <optional>

#include "framework/core/json/json.h"
#include "models/harness/harness_manifest_items.h"

namespace models {

// The runtime manifest the harness publishes for one client context. `sign` is carried and
// written back unchanged; nothing here checks it.
struct HarnessManifest {
    bool notModified = false;
    std::optional<QString> manifestVersion;
    std::optional<qint64> product;
    std::optional<QString> layer;
    std::optional<QString> clientPlatform;
    std::optional<QString> executionProfile;
    std::optional<qint64> languageType;
    std::optional<qint64> ttlSeconds;
    std::optional<QString> sign;
    QList<HarnessPluginItem> plugins;
    QList<HarnessSkillItem> skills;
    QList<HarnessScenarioItem> scenarios;
    QList<HarnessAgentPolicy> agentPolicies;
    QList<HarnessKbItem> kbs;
    QList<HarnessSkippedItem> skippedItems;

    // Tolerant; a value that is not an object reads as the empty object.
    static HarnessManifest fromJson(const framework::Json& j);
    // All fifteen keys, absent values as null.
    framework::Json toJson() const;
    bool operator==(const HarnessManifest&) const = default;
};

}  // namespace models
