#include "velmora/core/registry/local_resources.h"

#include "velmora/core/registry/resource_kinds.h"
#include "velmora/core/registry/skill_resource.h"

namespace velmora {

using framework::Json;
using models::ResourceManifest;
using models::ResourceMetadata;
using models::ResourceOrigin;
using models::ResourceUrn;

namespace {

ResourceUrn localUrn(const char* type, const QString& segment, const QString& name,
                     const QString& version) {
    return ResourceUrn::parse(QStringLiteral("urn:drisk:") + QLatin1String(type) + u':' + segment +
                              u':' + name + u'@' + version);
}

}  // namespace

std::shared_ptr<models::Resource> agentToResource(const VelmicAgent& agent,
                                                  const QString& segment) {
    return std::make_shared<AgentResource>(
        localUrn("agent", segment, agent.id, QStringLiteral("0.0.0")), ResourceOrigin::localFiles(),
        ResourceManifest{}, ResourceMetadata{});
}

std::shared_ptr<models::Resource> skillToResource(const SkillInfo& skill, const QString& segment) {
    ResourceManifest manifest;
    manifest.requires_ = skill.requirements;
    ResourceMetadata metadata;
    if (!skill.description.isEmpty()) metadata.description = skill.description;
    return std::make_shared<SkillResource>(
        localUrn("skill", segment, skill.name, QStringLiteral("0.0.0")),
        ResourceOrigin::localFiles(), std::move(manifest), std::move(metadata));
}

std::shared_ptr<models::Resource> scenarioToResource(const VelmicScenario& scenario,
                                                     const QString& segment) {
    ResourceManifest manifest;
    manifest.requires_ = scenario.requirements;
    for (const QString& exposed : scenario.exposes) {
        if (auto urn = ResourceUrn::tryParse(exposed)) manifest.exposes.append(*urn);
    }
    ResourceMetadata metadata;
    metadata.displayName = scenario.name;
    if (!scenario.description.isEmpty()) metadata.description = scenario.description;
    metadata.category = scenario.groupId;
    if (scenario.agentId) metadata.tags.append(QStringLiteral("agent:") + *scenario.agentId);
    if (scenario.outputContract && scenario.outputContract->eventName) {
        metadata.tags.append(QStringLiteral("event:") + *scenario.outputContract->eventName);
    }
    metadata.tags += scenario.skillTags;
    Json extra{{"location", scenario.location}, {"version", scenario.version}};
    if (scenario.model) extra["model"] = *scenario.model;
    if (scenario.temperature) extra["temperature"] = *scenario.temperature;
    if (scenario.maxTokens) extra["maxTokens"] = *scenario.maxTokens;
    metadata.extra = std::move(extra);
    return std::make_shared<ScenarioResource>(
        localUrn("scenario", segment, scenario.id, scenario.version), ResourceOrigin::localFiles(),
        std::move(manifest), std::move(metadata));
}

}  // namespace velmora
