#pragma once

#include "client/features/common/registration_module.h"

namespace client {

// Wearable device link: the device store, for the life of the process.
RegistrationModule deviceStoreRegistration();

}  // namespace client
