#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <optional>

#include "framework/core/json/json.h"
#include "velmora/core/output/velmic_scenario_output_contract.h"
#include "velmora/core/permission/permission_ruleset.h"

namespace velmora {

// Where an agent may be used: offered to the user, only called by another agent, or both.
enum class AgentMode { primary, subagent, inline_, all };

// "AgentMode.primary", …
QString agentModeText(AgentMode mode);
// "primary", "subagent", "inline" or "all".
QString agentModeName(AgentMode mode);

// A named persona for the model: system prompt, tools, model alias, limits, routing keywords and
// an optional output contract. Two agents are equal when their ids are.
struct VelmicAgent {
    QString id;
    QString name;
    QString description;
    QList<QString> tools;
    std::optional<QString> model;
    std::optional<QString> color;  // "#" and six hexadecimal digits
    QString systemPrompt;
    std::optional<qint64> maxTokens;
    std::optional<double> temperature;
    AgentMode mode = AgentMode::all;
    bool hidden = false;
    bool builtIn = false;
    std::optional<qint64> steps;
    std::optional<double> topP;
    framework::Json options = framework::Json::object();
    std::optional<PermissionRuleset> permission;
    QList<QString> keywords;
    std::optional<VelmicScenarioOutputContract> outputContract;
    QMap<QString, QList<QString>> capabilityProfiles;  // named subsets of `tools`

    // "VelmicAgent(id: …, name: …, model: …, tools: <count>)".
    QString toString() const;

    bool operator==(const VelmicAgent& other) const { return id == other.id; }
};

}  // namespace velmora
