#include "velmora/support/fake_resources.h"

#include <stdexcept>

#include "velmora/core/path/unified_path_service.h"
#include "velmora/core/plugin/plugin_loader.h"
#include "velmora/core/registry/skill_resource.h"

namespace velmora_testing {

namespace {

class AgentResource : public models::Resource {
public:
    explicit AgentResource(models::ResourceUrn urn)
        : Resource(std::move(urn), models::ResourceOrigin{}, models::ResourceManifest{},
                   models::ResourceMetadata{}) {}
};

}  // namespace

FakeResourceRegistry::FakeResourceRegistry()
    : ResourceRegistry(velmora::UnifiedPathService::instance(),
                       std::make_shared<velmora::PluginLoader>()) {}

std::shared_ptr<velmora::ActivationContext> FakeActivationContext::createChild() {
    auto child = std::make_shared<FakeActivationContext>(_id + QStringLiteral("/child"));
    children.append(child);
    return child;
}

QList<std::shared_ptr<models::Resource>> FakeResourceRegistry::byType(
    models::ResourceType type) const {
    QList<std::shared_ptr<models::Resource>> found;
    for (const auto& resource : resources)
        if (resource->type() == type) found.append(resource);
    return found;
}

QList<std::shared_ptr<models::Resource>> FakeResourceRegistry::exposedBy(
    const models::ResourceUrn& urn) const {
    QList<std::shared_ptr<models::Resource>> found;
    for (const auto& [from, to] : exposures)
        if (from == urn) found.append(to);
    return found;
}

void FakeResourceRegistry::addAgentExposing(const QString& agentId, const QStringList& skillNames) {
    const auto urn = models::ResourceUrn::parse("urn:drisk:agent:local-sys:" + agentId + "@1.0.0");
    resources.append(std::make_shared<AgentResource>(urn));
    for (const QString& name : skillNames) {
        auto skill = std::make_shared<velmora::SkillResource>(
            models::ResourceUrn::parse("urn:drisk:skill:local-sys:" + name + "@1.0.0"),
            models::ResourceOrigin{}, models::ResourceManifest{}, models::ResourceMetadata{});
        resources.append(skill);
        exposures.append({urn, skill});
    }
}

velmora::NegotiationResult FakeCapabilityNegotiator::negotiate(
    const QList<QString>& capabilities, const std::optional<models::ResourceUrn>&) {
    requests.append(capabilities);
    velmora::NegotiationResult result;
    for (const QString& capability : capabilities) {
        bool resolved = false;
        for (const auto& [name, provider] : providers) {
            if (name != capability) continue;
            result.chosen.append({capability, provider});
            resolved = true;
            break;
        }
        if (!resolved) result.unresolved.append(capability);
    }
    return result;
}

std::shared_ptr<velmora::ActivationContext> FakeSkillActivationManager::activateSkill(
    const velmora::SkillResource& skill, std::shared_ptr<velmora::ActivationContext> parent) {
    activatedUrns.append(skill.urn().toString());
    parents.append(parent);
    auto context = std::make_shared<FakeActivationContext>("skill:" + skill.urn().toString());
    created.append(context);
    return context;
}

QCoro::Task<QString> FakeKbContextProvider::buildKbContext(QList<QString> requires_) {
    requests.append(requires_);
    if (fail) throw std::runtime_error("knowledge base unreadable");
    co_return block;
}

velmora::SkillInfo skillAt(const QString& name, const QString& directory,
                           const QString& description) {
    velmora::SkillInfo skill;
    skill.name = name;
    skill.description = description;
    skill.location = directory + QStringLiteral("/SKILL.md");
    skill.content = QStringLiteral("\n  Follow the steps of ") + name + QStringLiteral(".  \n");
    return skill;
}

}  // namespace velmora_testing
