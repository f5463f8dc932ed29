#pragma once

#include "client/features/common/registration_module.h"

namespace client {

// Account and permission administration: PermissionApi among the second group of REST clients.
RegistrationModule adminRegistration();

}  // namespace client
