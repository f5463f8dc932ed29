#pragma once

#include <QString>
#include <memory>

#include "velmora/core/registry/activation_context.h"

namespace velmora {

// Creates root activation scopes; the resource registry registers it in the service locator.
// UI thread only.
class ActivationContextFactory {
public:
    virtual ~ActivationContextFactory() = default;

    virtual std::shared_ptr<ActivationContext> create(const QString& id) = 0;
};

}  // namespace velmora
