#pragma once

#include "client/config/registration_module.h"

namespace client {

// Wearable device link: the device store, for the life of the process.
RegistrationModule deviceStoreRegistration();

}  // namespace client
