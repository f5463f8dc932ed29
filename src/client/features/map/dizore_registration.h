#pragma once

#include "client/features/common/registration_module.h"

namespace client {

// The research map and the cognitive tests: the last post-login step fills the process-wide
// cognitive test registry (once; logouts leave it full).
RegistrationModule dizoreRegistration();

}  // namespace client
