#pragma once

#include <QString>
#include <cstddef>
#include <optional>

#include "framework/core/json/json.h"

// The bodies of the package saves, deletions and queries. Saves create a record without an id
// and update the one with the given id. Queries write every key, an absent filter as null.
namespace models {

struct SaveHarnessSkillPackageRequest {
    std::optional<qint64> id;  // written only when set
    std::optional<QString> skillId;
    std::optional<QString> version;
    std::optional<QString> groupId;
    std::optional<QString> artifactUrl;
    std::optional<QString> artifactSha256;
    std::nullptr_t signature = nullptr;  // the request carries no signature
    std::optional<QString> requiredCapabilitiesJson;
    std::optional<QString> allowedPlatformsJson;
    std::optional<qint64> sizeBytes;
    qint64 status = 1;

    framework::Json toJson() const;
};

struct SaveHarnessPluginPackageRequest {
    std::optional<qint64> id;
    std::optional<QString> pluginId;
    std::optional<QString> version;
    std::optional<QString> groupId;
    std::optional<QString> artifactUrl;
    std::optional<QString> artifactSha256;
    std::nullptr_t signature = nullptr;
    std::optional<QString> requiredCapabilitiesJson;
    std::optional<QString> allowedPlatformsJson;
    std::optional<qint64> sizeBytes;
    qint64 status = 1;

    framework::Json toJson() const;
};

struct SaveHarnessScenarioPackageRequest {
    std::optional<qint64> id;
    std::optional<QString> scenarioId;
    std::optional<QString> version;
    std::optional<QString> groupId;
    std::optional<QString> scenario;  // written only when set, like the five JSON texts
    std::optional<QString> artifactUrl;
    std::optional<QString> artifactSha256;
    std::nullptr_t signature = nullptr;
    std::optional<QString> requiredCapabilitiesJson;
    std::optional<QString> allowedPlatformsJson;
    std::optional<QString> outputJson;
    std::optional<QString> uiJson;
    std::optional<QString> workflowJson;
    std::optional<QString> dependenciesJson;
    std::optional<QString> extensionJson;
    std::optional<qint64> sizeBytes;
    qint64 status = 1;

    framework::Json toJson() const;
};

// {"id": <id>}, the body of every deletion.
struct DeleteHarnessPackageRequest {
    qint64 id = 0;
    framework::Json toJson() const { return framework::Json{{"id", id}}; }
};
using DeleteHarnessSkillPackageRequest = DeleteHarnessPackageRequest;
using DeleteHarnessPluginPackageRequest = DeleteHarnessPackageRequest;
using DeleteHarnessScenarioPackageRequest = DeleteHarnessPackageRequest;

// Skill, plug-in and scenario package queries differ only in the name of their id filter.
struct QueryHarnessPackagesRequest {
    std::optional<QString> packageId;
    std::optional<QString> groupId;
    std::optional<qint64> status;
    std::optional<qint64> pageNo;
    qint64 pageSize = 20;

    framework::Json toJson(const char* idKey) const;
};
struct QueryHarnessSkillPackagesRequest : QueryHarnessPackagesRequest {
    framework::Json toJson() const { return QueryHarnessPackagesRequest::toJson("skillId"); }
};
struct QueryHarnessPluginPackagesRequest : QueryHarnessPackagesRequest {
    framework::Json toJson() const { return QueryHarnessPackagesRequest::toJson("pluginId"); }
};
struct QueryHarnessScenarioPackagesRequest : QueryHarnessPackagesRequest {
    framework::Json toJson() const { return QueryHarnessPackagesRequest::toJson("scenarioId"); }
};

// Knowledge-base packages and agent resources of a suite.
struct QueryHarnessSuiteItemsRequest {
    std::optional<QString> suiteId;
    std::optional<QString> merchant;
    std::optional<qint64> pageNo;
    qint64 pageSize = 20;

    framework::Json toJson() const;
};
using QueryHarnessKbPackagesRequest = QueryHarnessSuiteItemsRequest;
using QueryHarnessAgentResourcesRequest = QueryHarnessSuiteItemsRequest;

}  // namespace models
