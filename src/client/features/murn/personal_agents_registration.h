#pragma once

#include "client/features/common/registration_module.h"

namespace client {

// Personal agents: the hub and dream modules' defaults at start-up; after login the
// personal-agent initializer with the "murn://" resolver, and the model memory extractor over
// the "summary" agent; the initializer's reset at the teardown.
RegistrationModule personalAgentsRegistration();

}  // namespace client
