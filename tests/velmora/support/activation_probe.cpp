#include "velmora/support/activation_probe.h"

#include "velmora/core/eventbus/velmic_events.h"
#include "velmora/core/registry/activation_context.h"

namespace velmora_testing {

ActivationProbe::ActivationProbe(std::shared_ptr<velmora::ActivationContext> root)
    : _root(std::move(root)) {
    auto& bus = velmora::VelmicBus::instance();
    _complete = bus.on<velmora::SkillCompleteEvent>([this](const auto&) { look(); });
    _error = bus.on<velmora::SkillErrorEvent>([this](const auto&) { look(); });
}

void ActivationProbe::look() {
    if (!children.isEmpty()) return;
    children = _root->childContexts();
    if (children.isEmpty()) return;
    for (const auto& resource : children.first()->resources())
        activatedUrns.append(resource->urn().toString());
}

}  // namespace velmora_testing
