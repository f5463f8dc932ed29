#pragma once

#include <functional>
#include <memory>

namespace velmora {

class ActivationContext;
class CapabilityNegotiator;
class ResourceRegistry;
class SkillResource;

// Activates a skill's required providers and exposed resources in an activation context. UI
// thread only.
class SkillActivationManager {
public:
    virtual ~SkillActivationManager() = default;

    // A child of `parent`, or without one a new "skill:<urn>" context, holding the activations.
    virtual std::shared_ptr<ActivationContext> activateSkill(
        const SkillResource& skill, std::shared_ptr<ActivationContext> parent) = 0;
};

// Builds activation managers over a registry and a negotiator; the resource subsystem registers
// one in the global service locator, and the tool manager uses it when a negotiator is set.
struct SkillActivationManagerFactory {
    std::function<std::shared_ptr<SkillActivationManager>(std::shared_ptr<ResourceRegistry>,
                                                          std::shared_ptr<CapabilityNegotiator>)>
        create;
};

}  // namespace velmora
