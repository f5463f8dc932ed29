#pragma once

#include <QString>
#include <memory>

#include "models/resource/resource.h"
#include "velmora/core/agent/velmic_agent.h"
#include "velmora/core/scenario/velmic_scenario.h"
#include "velmora/core/skills/skill_info.h"

namespace velmora {

// The resource nodes of definitions loaded from disk: origin local, enabled, URN namespace
// `segment` ("local-sys", "local-acct", "local-murn-<Murn id>"). Throw framework::FormatError when
// the URN does not parse.
std::shared_ptr<models::Resource> agentToResource(const VelmicAgent& agent, const QString& segment);
std::shared_ptr<models::Resource> skillToResource(const SkillInfo& skill, const QString& segment);
std::shared_ptr<models::Resource> scenarioToResource(const VelmicScenario& scenario,
                                                     const QString& segment);

}  // namespace velmora
