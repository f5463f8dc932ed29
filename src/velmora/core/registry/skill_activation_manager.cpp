#include "velmora/core/registry/skill_activation_manager.h"

#include <QStringList>

#include "velmora/core/registry/activation_context.h"
#include "velmora/core/registry/capability_negotiator.h"
#include "velmora/core/registry/registry_logging.h"
#include "velmora/core/registry/resource_registry.h"
#include "velmora/core/registry/skill_resource.h"

namespace velmora {

SkillActivationManager::SkillActivationManager(std::shared_ptr<ResourceRegistry> registry,
                                               std::shared_ptr<CapabilityNegotiator> negotiator)
    : _registry(std::move(registry)), _negotiator(std::move(negotiator)) {}

std::shared_ptr<ActivationContext> SkillActivationManager::activateSkill(
    const SkillResource& skill, std::shared_ptr<ActivationContext> parent) {
    const QString name = skill.urn().name();
    std::shared_ptr<ActivationContext> context =
        parent ? parent->createChild()
               : ActivationContext::create(QStringLiteral("skill:") + skill.urn().toString());
    const QList<QString>& requirements = skill.manifest().requires_;
    if (!requirements.isEmpty() && _negotiator) {
        const NegotiationResult result = _negotiator->negotiate(requirements, skill.urn());
        if (!result.unresolved.isEmpty()) {
            qCWarning(lcVelmoraRegistry).noquote()
                << "SkillActivationManager: skill \"" + name +
                       "\" has unsatisfied requirements: [" +
                       QStringList(result.unresolved).join(", ") + "]";
        }
        context->activateAll(result.providerResources());
    }
    for (const models::ResourceUrn& exposed : skill.manifest().exposes) {
        const auto resource = _registry ? _registry->resourceAt(exposed.toString()) : nullptr;
        if (!resource || !resource->enabled()) {
            qCDebug(lcVelmoraRegistry).noquote() << "SkillActivationManager: exposed resource " +
                                                        exposed.name() + " not found or disabled";
            continue;
        }
        context->activate(resource);
        qCDebug(lcVelmoraRegistry).noquote() << "SkillActivationManager: exposed resource " +
                                                    resource->name() + " via skill " + name;
    }
    qCInfo(lcVelmoraRegistry).noquote()
        << QStringLiteral("SkillActivationManager: activated skill %1 (context resources: %2)")
               .arg(name)
               .arg(context->resourceCount());
    return context;
}

}  // namespace velmora
