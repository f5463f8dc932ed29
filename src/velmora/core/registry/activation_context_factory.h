#pragma once

#include <QString>
#include <memory>

#include "velmora/core/registry/activation_context.h"

namespace velmora {

// Creates root activation scopes; the resources module registers one in the service locator
// after login. UI thread only.
class ActivationContextFactory {
public:
    std::shared_ptr<ActivationContext> create(const QString& id) const {
        return ActivationContext::create(id);
    }
};

}  // namespace velmora
