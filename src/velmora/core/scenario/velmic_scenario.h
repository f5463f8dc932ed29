#pragma once

#include <QList>
#include <QString>
#include <optional>

#include "framework/core/json/json.h"
#include "velmora/core/output/velmic_scenario_output_contract.h"
#include "velmora/core/scenario/scenario_capabilities.h"
#include "velmora/core/scenario/scenario_fork_info.h"
#include "velmora/core/scenario/scenario_module_binding.h"
#include "velmora/core/scenario/skill_scope_policy.h"

namespace velmora {

// A scenario definition, read from a "SCENARIO.md" (YAML front matter, the body as prompt) or a
// "scenario.json".
struct VelmicScenario {
    QString id;
    QString name;
    QString description;
    QString location;  // path of the definition file; its folder is the scenario's folder
    QString content;   // the scenario's prompt text
    QString version = QStringLiteral("0.0.0");
    int scenarioType = 0;  // 0 to 9
    bool hasExplicitScenarioType = false;
    bool isOfficial = false;
    std::optional<ScenarioForkInfo> fork;
    std::optional<QString> groupId;
    std::optional<QString> agentId;  // a registry id, optionally "local:" + id
    std::optional<ScenarioModuleBinding> module;
    SkillScopePolicy skillScope;
    QList<QString> skillIds;
    QList<QString> skillTags;
    QList<QString> deniedSkillIds;
    // When not empty, the only tools a run of the scenario may call.
    QList<QString> tools;
    // Tools a run of the scenario may never call.
    QList<QString> deniedTools;
    std::optional<QString> model;
    std::optional<double> temperature;
    std::optional<qint64> maxTokens;
    QList<QString> requirements;  // "requires": resource references the scenario needs
    QList<QString> exposes;
    // Always set by the readers (the default contract when "output" is no map).
    std::optional<VelmicScenarioOutputContract> outputContract;
    ScenarioCapabilities capabilities;
    std::optional<framework::Json> ui;  // the scenario's UI document
    std::optional<framework::Json> workflow;
    framework::Json metadata = framework::Json::object();

    // Reads a definition map; never fails for a missing key or a value of the wrong kind, except
    // a strict flag ("strict", a module lock, "includeAllActive") that is present and not a
    // boolean: JsonTypeError rejects the definition.
    static VelmicScenario fromJson(const framework::Json& definition, const QString& location);
    // "---" front matter "---" body. Throws framework::FormatError "Invalid scenario markdown:
    // missing frontmatter", or the YAML reader's framework::FormatError. "ui" and "workflow" are
    // completed from the files they name ("layoutPath", "workflowPath"; by default "ui/layout.json"
    // and "workflows/workflow.json"), read only when they resolve (links followed) inside the
    // definition's folder; a reference that cannot be read is skipped silently.
    static VelmicScenario fromMarkdown(const QString& location, const QString& text);
    // The JSON reader when the location ends with ".json" (framework::FormatError "Scenario JSON
    // must be an object: " + location, or the parser's error), the Markdown reader otherwise.
    static VelmicScenario fromFile(const QString& location, const QString& text);

    framework::Json toJson() const;
    QString directory() const;
    SkillScopePolicy effectiveSkillScope() const;
    // "VelmicScenario(id: …, version: …, name: …)".
    QString toString() const;

    bool operator==(const VelmicScenario&) const = default;
};

// True when the scenario names a delivery tool that is not blank.
bool scenarioDeclaresDeliveryTool(const std::optional<VelmicScenario>& scenario);

}  // namespace velmora
