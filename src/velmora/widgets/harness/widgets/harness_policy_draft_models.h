#pragma once

#include <QList>
#include <QSet>
#include <QString>
#include <optional>

#include "framework/core/json/json.h"

namespace velmora {

using framework::Json;

// The items of a policy's content JSON, edited in place by the detail page. Readers never fail:
// whatever the server stored, an item comes out.

// A list's non-null elements, each as its text form; anything else an empty list.
QList<QString> asStringList(const Json& value);

struct HarnessPluginPolicyItem {
    QString pluginId;
    QString groupId;
    QString version;
    QList<QString> requiredCapabilities;
    QList<QString> allowedPlatforms;
    bool required = false;
    bool enabled = true;

    static HarnessPluginPolicyItem fromJson(const Json& j);
    static HarnessPluginPolicyItem empty();
    Json toJson() const;
    bool operator==(const HarnessPluginPolicyItem&) const = default;
};

struct HarnessSkillPolicyItem {
    QString skillId;
    QString groupId;
    QString version;
    QList<QString> requiredCapabilities;
    QList<QString> allowedPlatforms;
    bool enabled = true;

    static HarnessSkillPolicyItem fromJson(const Json& j);
    static HarnessSkillPolicyItem empty();
    Json toJson() const;
    bool operator==(const HarnessSkillPolicyItem&) const = default;
};

struct HarnessScenarioPolicyItem {
    QString scenarioId;
    QString groupId;
    QString version;
    std::optional<QString> scenarioName;
    std::optional<QString> description;
    QList<QString> requiredCapabilities;
    QList<QString> allowedPlatforms;
    bool required = false;
    bool enabled = true;

    static HarnessScenarioPolicyItem fromJson(const Json& j);
    static HarnessScenarioPolicyItem empty();
    Json toJson() const;
    bool operator==(const HarnessScenarioPolicyItem&) const = default;
};

struct HarnessAgentPolicyItem {
    QString agentId;
    std::optional<QString> agentName;
    std::optional<QString> icon;
    QList<QString> tools;
    QList<QString> skills;
    QList<QString> deniedTools;
    QString model = QStringLiteral("gpt-5.2");
    QString mode = QStringLiteral("primary");
    qint64 priority = 0;
    QList<QString> requiredCapabilities;

    static HarnessAgentPolicyItem fromJson(const Json& j);
    static HarnessAgentPolicyItem empty();
    Json toJson() const;
    bool operator==(const HarnessAgentPolicyItem&) const = default;
};

// The detail page's draft: one item list per policy type, of which only the selected type's is
// used, and the indexes of the item cards shown open.
struct HarnessPolicyDraft {
    QList<HarnessPluginPolicyItem> pluginItems;
    QList<HarnessSkillPolicyItem> skillItems;
    QList<HarnessScenarioPolicyItem> scenarioItems;
    QList<HarnessAgentPolicyItem> agentItems;
    QSet<int> expandedPluginItems;
    QSet<int> expandedSkillItems;
    QSet<int> expandedScenarioItems;
    QSet<int> expandedAgentItems;

    bool operator==(const HarnessPolicyDraft&) const = default;
};

}  // namespace velmora
