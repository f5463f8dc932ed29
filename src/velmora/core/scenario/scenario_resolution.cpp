#include "velmora/core/scenario/scenario_resolution.h"

namespace velmora {

namespace {

framework::Json textList(const QList<QString>& texts) {
    framework::Json list = framework::Json::array();
    for (const QString& text : texts) list.push_back(text);
    return list;
}

}  // namespace

framework::Json ScenarioResolution::toContextMap() const {
    framework::Json map = framework::Json::object();
    map["scenarioId"] = scenario.id;
    map["scenarioName"] = scenario.name;
    map["scenarioVersion"] = scenario.version;
    map["scenarioTools"] = textList(scenario.tools);
    map["scenarioDeniedTools"] = textList(scenario.deniedTools);
    map["scenarioResolvedAgentId"] =
        resolvedAgent ? framework::Json(resolvedAgent->id) : framework::Json(nullptr);
    framework::Json skillIds = framework::Json::array();
    for (const SkillInfo& skill : resolvedSkills) skillIds.push_back(skill.name);
    map["scenarioResolvedSkillIds"] = std::move(skillIds);
    return map;
}

}  // namespace velmora
