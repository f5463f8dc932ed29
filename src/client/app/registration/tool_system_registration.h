#pragma once

#include "client/features/common/registration_module.h"

namespace client {

// The agent's todo list and the global tool manager, over the global workspace and permission
// stores.
RegistrationModule toolSystemRegistration();

}  // namespace client
