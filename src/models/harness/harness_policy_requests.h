#pragma once

#include <QList>
#include <QString>
#include <optional>

#include "framework/core/json/json.h"

// The bodies of the policy, agent-policy and routing-rule calls. Each writes every key in its
// order, an absent value as null.
namespace models {

struct SaveHarnessPolicyRequest {
    std::optional<qint64> id;  // absent creates
    QString policyKey;
    qint64 product = 0;
    std::optional<QString> merchant;
    QString layer;
    std::optional<QString> scene;
    QString policyType;
    qint64 languageType = 0;
    QString clientPlatform;
    QString executionProfile;
    std::optional<QString> contentJson;
    std::optional<qint64> priority;
    std::optional<qint64> status;

    framework::Json toJson() const;
};

struct DeleteHarnessPolicyRequest {
    qint64 id = 0;
    framework::Json toJson() const;
};

struct QueryHarnessPoliciesRequest {
    std::optional<QString> policyKey;
    qint64 product = 0;
    QString layer;
    std::optional<QString> policyType;
    std::optional<qint64> languageType;
    std::optional<qint64> status;
    std::optional<qint64> pageNo;
    qint64 pageSize = 20;

    framework::Json toJson() const;
};

struct SaveHarnessAgentPolicyRequest {
    QString policyKey;
    qint64 product = 0;
    std::optional<QString> merchant;
    QString layer;
    QString clientPlatform;
    QString executionProfile;
    std::optional<QString> scene;
    qint64 languageType = 0;
    QString agentId;
    std::optional<QString> agentName;
    std::optional<QString> icon;
    QList<QString> tools;
    QList<QString> skills;
    QList<QString> deniedTools;
    QList<QString> requiredCapabilities;
    std::optional<QString> model;
    std::optional<QString> mode;
    std::optional<qint64> priority;
    qint64 status = 1;

    framework::Json toJson() const;
};

struct QueryHarnessAgentPoliciesRequest {
    qint64 product = 0;
    QString layer;
    std::optional<QString> clientPlatform;
    std::optional<QString> executionProfile;
    std::optional<qint64> languageType;
    std::optional<QString> scene;
    std::optional<QString> agentId;
    std::optional<qint64> status;
    std::optional<qint64> pageNo;
    qint64 pageSize = 20;

    framework::Json toJson() const;
};

struct SaveHarnessRoutingRuleRequest {
    std::optional<qint64> id;
    qint64 product = 0;
    QString layer;
    QString routeKey;
    std::optional<QString> conditionExpr;  // absent: null
    std::optional<QString> targetPolicyKey;
    qint64 priority = 0;
    qint64 status = 1;

    framework::Json toJson() const;
};

struct QueryHarnessRoutingRulesRequest {
    qint64 product = 0;
    QString layer;
    std::optional<QString> routeKey;
    std::optional<qint64> status;
    qint64 pageNo = 1;
    qint64 pageSize = 20;

    framework::Json toJson() const;
};

}  // namespace models
