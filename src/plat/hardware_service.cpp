#include "plat/hardware_service.h"

#include "framework/platform/service_locator.h"
#include "hardware/bluetooth/ble_rc_band_service.h"
#include "hardware/bluetooth/ble_rc_ring_service.h"
#include "hardware/bluetooth/rc_ring/sdk/ble_rc_ring_sdk.h"

namespace plat {

LocalHardwareService::LocalHardwareService(framework::ServiceLocator& locator)
    : _ring(locator.get<hardware::BleRcRingService>()),
      _band(locator.get<hardware::BleRcBandService>()),
      _sdk(locator.get<hardware::BleRcRingSdk>()) {}

}  // namespace plat
