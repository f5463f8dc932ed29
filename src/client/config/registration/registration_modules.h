#pragma once

#include <vector>

#include "client/config/registration_module.h"
#include "client/config/startup_options.h"

namespace client {

// The modules of the subsystems that exist, by subsystem number. A subsystem adds its module
// here once its services are built.
std::vector<RegistrationModule> registrationModules(const StartupOptions& options);

}  // namespace client
