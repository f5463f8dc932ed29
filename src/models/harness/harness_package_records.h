#pragma once

#include <QList>
#include <QString>
#include <optional>

#include "framework/core/json/json.h"

// The registry records of packages, agent resources and namespaces: read tolerantly, written
// with every key (absent values as null).
namespace models {

// A skill package in the registry.
struct HarnessSkillPackage {
    std::optional<qint64> id;
    std::optional<QString> skillId;
    std::optional<QString> version;
    std::optional<QString> groupId;
    std::optional<QString> skillName;
    std::optional<QString> skillIcon;
    std::optional<QString> description;
    std::optional<QString> artifactUrl;
    std::optional<QString> artifactSha256;
    std::optional<QString> signature;
    std::optional<QString> requiredCapabilitiesJson;
    std::optional<QString> allowedPlatformsJson;
    std::optional<qint64> sizeBytes;
    std::optional<qint64> status;
    std::optional<qint64> installCount;
    std::optional<qint64> favoriteCount;
    std::optional<qint64> createdAt;
    std::optional<qint64> updatedAt;
    std::optional<QString> urn;
    std::optional<QString> category;
    std::optional<QString> extensionJson;

    static HarnessSkillPackage fromJson(const framework::Json& j);
    framework::Json toJson() const;
    bool operator==(const HarnessSkillPackage&) const = default;
};

// A plug-in package in the registry.
struct HarnessPluginPackage {
    std::optional<qint64> id;
    std::optional<QString> pluginId;
    std::optional<QString> version;
    std::optional<QString> groupId;
    std::optional<QString> pluginName;
    std::optional<QString> pluginIcon;
    std::optional<QString> description;
    std::optional<QString> artifactUrl;
    std::optional<QString> artifactSha256;
    std::optional<QString> signature;
    std::optional<QString> requiredCapabilitiesJson;
    std::optional<QString> allowedPlatformsJson;
    std::optional<qint64> sizeBytes;
    std::optional<qint64> status;
    std::optional<qint64> createdAt;
    std::optional<qint64> updatedAt;
    std::optional<QString> urn;
    std::optional<QString> category;
    std::optional<QString> icon;
    std::optional<QString> extensionJson;

    static HarnessPluginPackage fromJson(const framework::Json& j);
    framework::Json toJson() const;
    bool operator==(const HarnessPluginPackage&) const = default;
};

// A scenario package in the registry.
struct HarnessScenarioPackage {
    std::optional<qint64> id;
    std::optional<QString> scenarioId;
    std::optional<QString> version;
    std::optional<QString> groupId;
    std::optional<QString> scenarioName;
    std::optional<QString> description;
    std::optional<QString> scenario;
    std::optional<QString> artifactUrl;
    std::optional<QString> artifactSha256;
    std::optional<QString> signature;
    std::optional<QString> requiredCapabilitiesJson;
    std::optional<QString> allowedPlatformsJson;
    std::optional<qint64> sizeBytes;
    std::optional<qint64> status;
    std::optional<qint64> createdAt;
    std::optional<qint64> updatedAt;
    std::optional<QString> urn;
    std::optional<QString> outputJson;
    std::optional<QString> uiJson;
    std::optional<QString> workflowJson;
    std::optional<QString> dependenciesJson;
    std::optional<QString> extensionJson;

    static HarnessScenarioPackage fromJson(const framework::Json& j);
    framework::Json toJson() const;
    bool operator==(const HarnessScenarioPackage&) const = default;
};

// A knowledge-base package of a suite.
struct HarnessKbPackage {
    std::optional<qint64> id;
    std::optional<QString> kbId;
    std::optional<QString> version;
    std::optional<QString> suiteId;
    std::optional<QString> merchant;
    std::optional<QString> urn;
    std::optional<QString> category;
    std::optional<QString> kbFormat;
    std::optional<QString> contentType;
    std::optional<QString> displayName;
    std::optional<QString> description;
    std::optional<QString> artifactUrl;
    std::optional<QString> artifactSha256;
    std::optional<qint64> sizeBytes;
    QList<QString> provides;
    std::optional<qint64> status;
    std::optional<qint64> createdAt;
    std::optional<qint64> updatedAt;

    static HarnessKbPackage fromJson(const framework::Json& j);
    framework::Json toJson() const;
    bool operator==(const HarnessKbPackage&) const = default;
};

// An agent resource of a suite, provided by a plug-in.
struct HarnessAgentResource {
    std::optional<qint64> id;
    std::optional<QString> agentId;
    std::optional<QString> pluginId;
    std::optional<QString> version;
    std::optional<QString> suiteId;
    std::optional<QString> merchant;
    std::optional<QString> agentName;
    std::optional<QString> urn;
    std::optional<QString> resourceType;
    std::optional<QString> category;
    std::optional<QString> agentIcon;
    QList<QString> exposes;
    QList<framework::Json> triggers;
    std::optional<qint64> status;
    std::optional<qint64> createdAt;
    std::optional<qint64> updatedAt;

    static HarnessAgentResource fromJson(const framework::Json& j);
    framework::Json toJson() const;
    bool operator==(const HarnessAgentResource&) const = default;
};

// A namespace of one product and layer.
struct HarnessNamespace {
    std::optional<qint64> id;
    std::optional<qint64> product;
    std::optional<QString> layer;
    std::optional<QString> namespaceKey;
    std::optional<QString> description;
    std::optional<qint64> status;
    std::optional<qint64> createdAt;
    std::optional<qint64> updatedAt;

    static HarnessNamespace fromJson(const framework::Json& j);
    framework::Json toJson() const;
    bool operator==(const HarnessNamespace&) const = default;
};

}  // namespace models
