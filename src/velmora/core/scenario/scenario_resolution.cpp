#include "velmora/core/scenario/scenario_resolution.h"

#include "velmora/core/utils/scenario_value_coercion.h"

namespace velmora {

using framework::Json;

framework::Json ScenarioResolution::toContextMap() const {
    const VelmicScenarioOutputContract output =
        scenario.outputContract.value_or(VelmicScenarioOutputContract{});
    Json map = Json::object();
    map["scenarioId"] = scenario.id;
    map["scenarioName"] = scenario.name;
    map["scenarioVersion"] = scenario.version;
    if (scenario.groupId) map["scenarioGroupId"] = *scenario.groupId;
    if (scenario.agentId) map["scenarioAgentId"] = *scenario.agentId;
    map["scenarioOutputFormat"] = output.format == ScenarioOutputFormat::json ? "json" : "text";
    if (scenario.ui) map["scenarioUi"] = *scenario.ui;
    if (output.schemaId) map["scenarioOutputSchemaId"] = *output.schemaId;
    if (output.eventName) map["scenarioOutputEventName"] = *output.eventName;
    map["scenarioTools"] = textListJson(scenario.tools);
    map["scenarioDeniedTools"] = textListJson(scenario.deniedTools);
    map["scenarioSkillIds"] = textListJson(skillScope.includeIds);
    map["scenarioSkillTags"] = textListJson(skillScope.includeTags);
    map["scenarioDeniedSkillIds"] = textListJson(skillScope.excludeIds);
    map["scenarioDeniedSkillTags"] = textListJson(skillScope.excludeTags);
    map["scenarioIncludeAllActiveSkills"] = skillScope.includeAllActive;
    map["scenarioWarnings"] = textListJson(warnings);
    map["scenarioErrors"] = textListJson(errors);
    map["scenarioResolvedAgentId"] = agent ? Json(agent->id) : Json(nullptr);
    Json skillNames = Json::array();
    for (const SkillInfo& skill : resolvedSkills) skillNames.push_back(skill.name);
    map["scenarioResolvedSkillIds"] = std::move(skillNames);
    Json agentIds = Json::array();
    for (const VelmicAgent& local : localAgents) agentIds.push_back(local.id);
    map["scenarioLocalAgentIds"] = std::move(agentIds);
    Json localNames = Json::array();
    for (const SkillInfo& skill : localSkills) localNames.push_back(skill.name);
    map["scenarioLocalSkillIds"] = std::move(localNames);
    return map;
}

}  // namespace velmora
