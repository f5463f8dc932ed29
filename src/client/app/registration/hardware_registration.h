#pragma once

#include "client/features/common/registration_module.h"

namespace client {

// The wearable link's headless services: the codec, the Bluetooth LE transport (simulated rings
// when "ble_simulated_devices" names them) and the connection service, DeviceApi,
// DeviceRepository, the health file with its health and band providers (default and
// "read_only") and record writer, the health upload DAOs and the band exporter, the ring, band
// and device services, the local hardware service and the biosignal plug-in bridge.
RegistrationModule hardwareRegistration();

}  // namespace client
