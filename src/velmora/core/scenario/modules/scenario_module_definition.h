#pragma once

#include <QList>
#include <QString>
#include <optional>

#include "framework/core/json/json.h"
#include "velmora/core/scenario/scenario_module_binding.h"

namespace velmora {

// Which parts of a scenario bound to a module its author may still edit.
struct ScenarioModuleEditableScopes {
    bool agents = true;
    bool skills = true;
    bool schemas = true;
    bool ui = false;
    ScenarioModuleWorkflowEditMode workflow = ScenarioModuleWorkflowEditMode::moduleConfigOnly;

    // {"agents", "skills", "schemas", "ui", "workflow"}, the mode by its name.
    framework::Json toJson() const;

    bool operator==(const ScenarioModuleEditableScopes&) const = default;
};

// A built-in product module that a scenario can be bound to.
struct ScenarioModuleDefinition {
    QString id;
    QString name;
    QString description;
    QString version;
    QString category;
    // nativeStrovel: drawn by a registered native module view; otherwise from the layout
    // document.
    ScenarioModuleRendererKind rendererKind = ScenarioModuleRendererKind::unknown;
    QList<QString> lockedFiles;  // package files a bound scenario may not change
    ScenarioModuleEditableScopes editableScopes;
    QList<QString> requiredAgentIds;
    QList<QString> requiredSkillIds;
    QList<QString> requiredWorkflowIds;
    QList<QString> requiredTriggers;
    std::optional<QString> configSchemaPath;
    framework::Json configDefaults = framework::Json::object();
    framework::Json metadata = framework::Json::object();

    // The fields in order; "configSchemaPath" only when set, "configDefaults" and "metadata"
    // only when not empty.
    framework::Json toJson() const;

    bool operator==(const ScenarioModuleDefinition&) const = default;
};

}  // namespace velmora
