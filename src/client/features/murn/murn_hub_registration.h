#pragma once

#include "client/features/common/registration_module.h"

namespace client {

// The personal agents' skill and plug-in hub: registers the real hub module at start-up, before
// the personal agents' defaults, so the personal-agent initializer builds the skill repository,
// registry, market and hub clients and both hub stores after login.
RegistrationModule murnHubRegistration();

}  // namespace client
