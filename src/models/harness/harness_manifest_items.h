#pragma once

#include <QList>
#include <QString>
#include <optional>

#include "framework/core/json/json.h"

// The items of a harness runtime manifest. Every reader is tolerant (harness_values.h) and
// takes "artifactUrl" and "artifactSha256" when "packageUrl" and "sha256" are absent or null;
// the writers use "packageUrl" and "sha256" only.
namespace models {

struct HarnessPluginItem {
    QString pluginId;
    std::optional<QString> version;
    std::optional<QString> packageUrl;
    std::optional<QString> sha256;
    QList<QString> requiredCapabilities;
    QList<QString> allowedPlatforms;
    bool required = false;
    bool enabled = true;
    std::optional<QString> urn;
    std::optional<framework::Json> extension;

    static HarnessPluginItem fromJson(const framework::Json& j);
    framework::Json toJson() const;
    bool operator==(const HarnessPluginItem&) const = default;
};

struct HarnessSkillItem {
    QString skillId;
    std::optional<QString> version;
    std::optional<QString> packageUrl;
    std::optional<QString> sha256;
    QList<QString> requiredCapabilities;
    QList<QString> allowedPlatforms;
    bool enabled = true;
    std::optional<QString> urn;
    std::optional<framework::Json> extension;

    static HarnessSkillItem fromJson(const framework::Json& j);
    framework::Json toJson() const;
    bool operator==(const HarnessSkillItem&) const = default;
};

struct HarnessScenarioItem {
    QString scenarioId;
    std::optional<QString> version;
    std::optional<QString> groupId;
    std::optional<QString> scenarioName;
    std::optional<QString> description;
    std::optional<QString> scenario;
    std::optional<QString> packageUrl;
    std::optional<QString> sha256;
    QList<QString> requiredCapabilities;
    QList<QString> allowedPlatforms;
    bool enabled = true;
    std::optional<qint64> status;
    std::optional<qint64> sizeBytes;
    std::optional<qint64> createdAt;
    std::optional<qint64> updatedAt;
    std::optional<QString> urn;
    std::optional<framework::Json> skillScope;
    std::optional<framework::Json> output;
    std::optional<framework::Json> ui;
    std::optional<framework::Json> workflow;
    std::optional<framework::Json> dependencies;
    std::optional<framework::Json> extension;

    static HarnessScenarioItem fromJson(const framework::Json& j);
    framework::Json toJson() const;
    bool operator==(const HarnessScenarioItem&) const = default;
};

struct HarnessKbItem {
    QString kbId;
    std::optional<QString> version;
    std::optional<QString> packageUrl;
    std::optional<QString> sha256;
    QList<QString> provides;
    bool enabled = true;
    std::optional<QString> urn;

    static HarnessKbItem fromJson(const framework::Json& j);
    framework::Json toJson() const;
    bool operator==(const HarnessKbItem&) const = default;
};

// The agent configuration a manifest delivers to the client.
struct HarnessAgentPolicy {
    std::optional<QString> policyKey;
    std::optional<qint64> product;
    std::optional<QString> layer;
    std::optional<QString> clientPlatform;
    std::optional<QString> executionProfile;
    std::optional<QString> scene;
    std::optional<qint64> languageType;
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
    std::optional<qint64> status;
    std::optional<qint64> version;
    std::optional<qint64> id;

    static HarnessAgentPolicy fromJson(const framework::Json& j);
    framework::Json toJson() const;
    bool operator==(const HarnessAgentPolicy&) const = default;
};

// An item the server left out for this client.
struct HarnessSkippedItem {
    std::optional<QString> itemType;
    std::optional<QString> itemId;
    std::optional<QString> reason;
    std::optional<QString> message;

    static HarnessSkippedItem fromJson(const framework::Json& j);
    framework::Json toJson() const;
    bool operator==(const HarnessSkippedItem&) const = default;
};

}  // namespace models
