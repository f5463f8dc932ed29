#pragma once

#include "client/config/registration_module.h"

namespace client {

// The wearable link's headless services: DeviceApi, DeviceRepository, the health file with its
// nine providers (default and "read_only") and record writer, and the health upload DAOs.
RegistrationModule hardwareRegistration();

}  // namespace client
