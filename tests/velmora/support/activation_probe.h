#pragma once

#include <QStringList>
#include <memory>

#include "velmora/core/eventbus/velmic_bus.h"

namespace velmora {
class ActivationContext;
}

namespace velmora_testing {

// The scopes under `root` when a skill load ends (its complete or error event, which come
// before the call disposes the scope it made).
class ActivationProbe {
public:
    explicit ActivationProbe(std::shared_ptr<velmora::ActivationContext> root);

    // The children of root at that moment, kept alive for the checks after the call.
    QList<std::shared_ptr<velmora::ActivationContext>> children;
    // The URNs activated in the first child at that moment.
    QStringList activatedUrns;

private:
    void look();

    std::shared_ptr<velmora::ActivationContext> _root;
    velmora::VelmicSubscription _complete, _error;
};

}  // namespace velmora_testing
