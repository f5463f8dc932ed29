#pragma once

#include <QString>
#include <optional>

#include "framework/core/json/json.h"

// The policies the harness stores per context, read tolerantly and written with every key.
namespace models {

// A global policy; its content is JSON written into a text.
struct HarnessPolicy {
    std::optional<qint64> id;
    std::optional<QString> policyKey;
    std::optional<qint64> product;
    std::optional<QString> merchant;
    std::optional<QString> layer;
    std::optional<QString> scene;
    std::optional<QString> policyType;
    std::optional<qint64> languageType;
    std::optional<QString> clientPlatform;
    std::optional<QString> executionProfile;
    std::optional<QString> contentJson;
    std::optional<qint64> priority;
    std::optional<qint64> status;
    std::optional<qint64> createdAt;
    std::optional<qint64> updatedAt;

    static HarnessPolicy fromJson(const framework::Json& j);
    framework::Json toJson() const;
    bool operator==(const HarnessPolicy&) const = default;
};

// A stored agent policy; its four lists travel as JSON texts.
struct HarnessAgentPolicyRecord {
    std::optional<qint64> id;
    std::optional<QString> policyKey;
    std::optional<qint64> product;
    std::optional<QString> merchant;
    std::optional<QString> layer;
    std::optional<QString> clientPlatform;
    std::optional<QString> executionProfile;
    std::optional<QString> scene;
    std::optional<qint64> languageType;
    std::optional<QString> agentId;
    std::optional<QString> agentName;
    std::optional<QString> icon;
    std::optional<QString> toolsJson;
    std::optional<QString> skillsJson;
    std::optional<QString> deniedToolsJson;
    std::optional<QString> requiredCapabilitiesJson;
    std::optional<QString> model;
    std::optional<QString> mode;
    std::optional<qint64> priority;
    std::optional<qint64> status;
    std::optional<qint64> version;
    std::optional<qint64> createdAt;
    std::optional<qint64> updatedAt;

    static HarnessAgentPolicyRecord fromJson(const framework::Json& j);
    framework::Json toJson() const;
    bool operator==(const HarnessAgentPolicyRecord&) const = default;
};

// A condition that routes a request to a target policy.
struct HarnessRoutingRule {
    std::optional<qint64> id;
    std::optional<qint64> product;
    std::optional<QString> layer;
    std::optional<QString> routeKey;
    std::optional<QString> conditionExpr;
    std::optional<QString> targetPolicyKey;
    std::optional<qint64> priority;
    std::optional<qint64> status;
    std::optional<qint64> createdAt;
    std::optional<qint64> updatedAt;

    static HarnessRoutingRule fromJson(const framework::Json& j);
    framework::Json toJson() const;
    bool operator==(const HarnessRoutingRule&) const = default;
};

}  // namespace models
