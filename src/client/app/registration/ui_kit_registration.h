#pragma once

#include "client/features/common/registration_module.h"

namespace client {

// Framework UI kit and app models: the edition (language) and theme stores.
RegistrationModule uiKitRegistration();

}  // namespace client
