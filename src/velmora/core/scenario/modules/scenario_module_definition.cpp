#include "velmora/core/scenario/modules/scenario_module_definition.h"

#include "velmora/core/utils/scenario_value_coercion.h"

namespace velmora {

using framework::Json;

Json ScenarioModuleEditableScopes::toJson() const {
    Json j = Json::object();
    j["agents"] = agents;
    j["skills"] = skills;
    j["schemas"] = schemas;
    j["ui"] = ui;
    j["workflow"] = scenarioModuleWorkflowEditModeName(workflow);
    return j;
}

Json ScenarioModuleDefinition::toJson() const {
    Json j = Json::object();
    j["id"] = id;
    j["name"] = name;
    j["description"] = description;
    j["version"] = version;
    j["category"] = category;
    j["rendererKind"] = scenarioModuleRendererKindName(rendererKind);
    j["lockedFiles"] = textListJson(lockedFiles);
    j["editableScopes"] = editableScopes.toJson();
    j["requiredAgentIds"] = textListJson(requiredAgentIds);
    j["requiredSkillIds"] = textListJson(requiredSkillIds);
    j["requiredWorkflowIds"] = textListJson(requiredWorkflowIds);
    j["requiredTriggers"] = textListJson(requiredTriggers);
    if (configSchemaPath) j["configSchemaPath"] = *configSchemaPath;
    if (!configDefaults.empty()) j["configDefaults"] = configDefaults;
    if (!metadata.empty()) j["metadata"] = metadata;
    return j;
}

}  // namespace velmora
