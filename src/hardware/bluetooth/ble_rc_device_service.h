#pragma once

#include <memory>

namespace hardware {

class BleRcRingService;
class BleRcBandService;

// Holds the ring and the band service for callers that reach both.
class BleRcDeviceService {
public:
    BleRcDeviceService(std::shared_ptr<BleRcRingService> ring,
                       std::shared_ptr<BleRcBandService> band)
        : _ring(std::move(ring)), _band(std::move(band)) {}

    const std::shared_ptr<BleRcRingService>& ring() const { return _ring; }
    const std::shared_ptr<BleRcBandService>& band() const { return _band; }

private:
    std::shared_ptr<BleRcRingService> _ring;
    std::shared_ptr<BleRcBandService> _band;
};

}  // namespace hardware
