#pragma once

#include <functional>
#include <memory>

namespace velmora {

class ActivationContext;
class CapabilityNegotiator;
class ResourceRegistry;
class SkillResource;

// Activates a skill's required providers (chosen by negotiation, enabled or not) and its
// enabled exposed resources in an activation context. UI thread only.
class SkillActivationManager {
public:
    SkillActivationManager(std::shared_ptr<ResourceRegistry> registry,
                           std::shared_ptr<CapabilityNegotiator> negotiator);

    // A child of `parent`, or without one a new "skill:<urn>" context, holding the activations.
    std::shared_ptr<ActivationContext> activateSkill(const SkillResource& skill,
                                                     std::shared_ptr<ActivationContext> parent);

private:
    std::shared_ptr<ResourceRegistry> _registry;
    std::shared_ptr<CapabilityNegotiator> _negotiator;
};

// Builds activation managers over a registry and a negotiator; the resources module registers
// one in the global service locator, and the tool manager uses it when a negotiator is set.
struct SkillActivationManagerFactory {
    std::function<std::shared_ptr<SkillActivationManager>(std::shared_ptr<ResourceRegistry>,
                                                          std::shared_ptr<CapabilityNegotiator>)>
        create;
};

}  // namespace velmora
