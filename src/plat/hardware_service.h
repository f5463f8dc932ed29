#pragma once

#include <memory>

namespace hardware {
class BleRcRingService;
class BleRcBandService;
class BleRcRingSdk;
}  // namespace hardware

namespace framework {
class ServiceLocator;
}

namespace plat {

// The platform's access to wearables. Callers check isWeb() before they reach a device service.
class HardwareService {
public:
    virtual ~HardwareService() = default;
    virtual bool isWeb() const = 0;
};

// In a browser: no device services.
class WebHardwareService : public HardwareService {
public:
    bool isWeb() const override { return true; }
};

// On the desktop: the ring and band services and the codec, taken from the service locator
// when it is created (they must be registered by then).
class LocalHardwareService : public HardwareService {
public:
    explicit LocalHardwareService(framework::ServiceLocator& locator);

    bool isWeb() const override { return false; }
    const std::shared_ptr<hardware::BleRcRingService>& ringService() const { return _ring; }
    const std::shared_ptr<hardware::BleRcBandService>& bandService() const { return _band; }
    const std::shared_ptr<hardware::BleRcRingSdk>& sdk() const { return _sdk; }

private:
    std::shared_ptr<hardware::BleRcRingService> _ring;
    std::shared_ptr<hardware::BleRcBandService> _band;
    std::shared_ptr<hardware::BleRcRingSdk> _sdk;
};

}  // namespace plat
