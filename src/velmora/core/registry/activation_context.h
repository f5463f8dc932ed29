#pragma once

#include <QString>
#include <memory>

namespace velmora {

// A scope of resource activations (a chat session's root scope, a skill's child scope). The
// tool manager hands the root one to the skill tool unchanged. UI thread only.
class ActivationContext {
public:
    virtual ~ActivationContext() = default;

    virtual QString id() const = 0;
    // A new scope under this one, with the next "act_<ms>_<n>" id.
    virtual std::shared_ptr<ActivationContext> createChild() = 0;
    // Once only: ends the child scopes and forgets what this scope activated.
    virtual void dispose() = 0;
};

}  // namespace velmora
