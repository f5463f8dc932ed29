#pragma once

#include <QList>
#include <QString>
#include <optional>

#include "framework/core/json/json.h"

// An administrator's suite manifest: the header and the packages, agents and policies it
// describes. Read only; the import wizard writes its own JSON.
namespace models {

struct HarnessSuiteInfo {
    QString id;
    QString name;
    std::optional<QString> description;
    std::optional<QString> suiteVersion;
    std::optional<QString> author;
    QList<QString> tags;
    std::optional<QString> groupId;  // "group_id"

    static HarnessSuiteInfo fromJson(const framework::Json& j);
    bool operator==(const HarnessSuiteInfo&) const = default;
};

struct HarnessSuitePluginEntry {
    QString pluginId;
    QString version;
    std::optional<QString> pluginName;
    std::optional<QString> pluginIcon;
    std::optional<QString> description;
    qint64 languageType = 1;
    std::optional<QString> artifactUrl;
    std::optional<QString> artifactSha256;
    std::optional<qint64> sizeBytes;
    QList<QString> requiredCapabilities;
    QList<QString> allowedPlatforms;
    qint64 status = 1;
    std::optional<QString> urn;
    std::optional<framework::Json> extension;

    static HarnessSuitePluginEntry fromJson(const framework::Json& j);
    bool operator==(const HarnessSuitePluginEntry&) const = default;
};

struct HarnessSuiteSkillEntry {
    QString skillId;
    QString version;
    qint64 languageType = 1;
    std::optional<QString> skillName;
    std::optional<QString> skillIcon;
    std::optional<QString> description;
    std::optional<QString> artifactUrl;
    std::optional<QString> artifactSha256;
    std::optional<qint64> sizeBytes;
    QList<QString> requiredCapabilities;
    QList<QString> allowedPlatforms;
    qint64 status = 1;
    std::optional<QString> urn;
    std::optional<framework::Json> extension;

    static HarnessSuiteSkillEntry fromJson(const framework::Json& j);
    bool operator==(const HarnessSuiteSkillEntry&) const = default;
};

struct HarnessSuiteScenarioEntry {
    QString scenarioId;
    QString version;
    std::optional<QString> scenarioName;
    std::optional<QString> description;
    std::optional<QString> scenario;
    std::optional<QString> artifactUrl;
    std::optional<QString> artifactSha256;
    std::optional<qint64> sizeBytes;
    QList<QString> requiredCapabilities;
    QList<QString> allowedPlatforms;
    bool enabled = true;
    qint64 status = 1;
    std::optional<QString> urn;
    std::optional<framework::Json> output;
    std::optional<framework::Json> ui;
    std::optional<framework::Json> workflow;
    std::optional<framework::Json> dependencies;
    std::optional<framework::Json> extension;

    static HarnessSuiteScenarioEntry fromJson(const framework::Json& j);
    bool operator==(const HarnessSuiteScenarioEntry&) const = default;
};

struct HarnessSuiteKbEntry {
    QString kbId;
    QString version;
    QString contentType = QStringLiteral("document");
    std::optional<QString> displayName;
    std::optional<QString> description;
    std::optional<QString> artifactUrl;
    std::optional<QString> artifactSha256;
    std::optional<qint64> sizeBytes;
    QList<QString> requiredCapabilities;
    QList<QString> allowedPlatforms;
    qint64 status = 1;
    std::optional<QString> urn;
    std::optional<framework::Json> extension;

    static HarnessSuiteKbEntry fromJson(const framework::Json& j);
    bool operator==(const HarnessSuiteKbEntry&) const = default;
};

struct HarnessSuiteAgentEntry {
    QString agentId;
    QString agentName;
    QString pluginId;
    QString version;
    std::optional<QString> urn;
    std::optional<QString> agentIcon;
    std::optional<QString> category;
    QList<QString> exposes;
    std::optional<framework::Json> extension;  // the agent's resource manifest
    qint64 status = 1;

    static HarnessSuiteAgentEntry fromJson(const framework::Json& j);
    bool operator==(const HarnessSuiteAgentEntry&) const = default;
};

struct HarnessSuitePolicyEntry {
    QString policyKey;
    std::optional<QString> merchant;
    QString layer;
    QString policyType;
    std::optional<QString> scene;
    std::optional<QString> contentJson;
    std::optional<qint64> priority;
    qint64 status = 1;
    QList<QString> platforms;
    QList<QString> executionProfiles;
    QList<qint64> languageTypes;

    static HarnessSuitePolicyEntry fromJson(const framework::Json& j);
    bool operator==(const HarnessSuitePolicyEntry&) const = default;
};

struct HarnessSuiteAgentPolicyEntry {
    QString policyKey;
    std::optional<QString> merchant;
    QString layer;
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
    QList<QString> platforms;
    QList<QString> executionProfiles;
    QList<qint64> languageTypes;

    static HarnessSuiteAgentPolicyEntry fromJson(const framework::Json& j);
    bool operator==(const HarnessSuiteAgentPolicyEntry&) const = default;
};

struct HarnessSuiteManifest {
    HarnessSuiteInfo suite;
    QList<HarnessSuitePluginEntry> plugins;
    QList<HarnessSuiteSkillEntry> skills;
    QList<HarnessSuiteScenarioEntry> scenarios;
    QList<HarnessSuiteKbEntry> kbs;
    QList<HarnessSuiteAgentEntry> agents;
    QList<HarnessSuitePolicyEntry> globalPolicies;
    QList<HarnessSuiteAgentPolicyEntry> agentPolicies;

    // Throws framework::JsonTypeError when the document is not an object, when "suite" is
    // neither an object nor null, or when a list element is neither an object nor null;
    // everything else missing or mistyped takes its default.
    static HarnessSuiteManifest fromJson(const framework::Json& j);
    bool operator==(const HarnessSuiteManifest&) const = default;
};

}  // namespace models
