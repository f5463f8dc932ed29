#pragma once

#include "client/config/registration_module.h"

namespace client {

// The wearable link's headless services: DeviceApi, DeviceRepository, the health file with its
// health and band providers (default and "read_only") and record writer, the health upload
// DAOs and the band exporter.
RegistrationModule hardwareRegistration();

}  // namespace client
