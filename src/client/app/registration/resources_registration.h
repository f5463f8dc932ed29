#pragma once

#include "client/features/common/registration_module.h"

namespace client {

// Resources, plug-ins and package sync: the plug-in loader and the sandbox module at start-up;
// after login the resource registry (kept across logins) with the activation factories, the
// account start-up, the tool manager's capability negotiator, and the registry's language
// following the edition; at the teardown the account clean-up, and the
// registry store's detach and the registry's reset.
RegistrationModule resourcesRegistration();

}  // namespace client
