#include "velmora/support/activation_probe.h"

#include <QTimer>

#include "velmora/core/registry/activation_context.h"

namespace velmora_testing {

ActivationProbe::ActivationProbe(std::shared_ptr<velmora::ActivationContext> root) {
    // Posted before the call starts, so it runs ahead of whatever the call then waits for.
    QTimer::singleShot(0, &_context, [this, root = std::move(root)] {
        looked = true;
        children = root->childContexts();
        if (children.isEmpty()) return;
        for (const auto& resource : children.first()->resources())
            activatedUrns.append(resource->urn().toString());
    });
}

}  // namespace velmora_testing
