#pragma once

#include "client/config/registration_module.h"

namespace client {

// Account and permission administration: PermissionApi among the second group of REST clients.
RegistrationModule adminRegistration();

}  // namespace client
