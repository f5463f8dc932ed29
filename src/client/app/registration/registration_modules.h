#pragma once

#include <vector>

#include "client/app/startup_options.h"
#include "client/features/common/registration_module.h"

namespace client {

// The modules of the subsystems that exist, by subsystem number. A subsystem adds its module
// here once its services are built.
std::vector<RegistrationModule> registrationModules(const StartupOptions& options);

}  // namespace client
