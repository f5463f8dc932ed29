#pragma once

#include <memory>

#include "framework/platform/ble/ble_transport.h"

namespace framework {

// The Bluetooth LE client over QtBluetooth: the local adapter, LE-only discovery, and central
// links through QLowEnergyController (a random address type when the address's top two bits are
// set). Discovery reads every service's characteristics; notifications are turned on by writing
// 01 00 to the client configuration descriptor. Replies of up to 132 bytes need an MTU of 135,
// so a smaller one is warned. Without an adapter the state reads unsupported. UI thread.
class QtBleTransport : public BleTransport {
    Q_OBJECT

public:
    QtBleTransport();
    ~QtBleTransport() override;

    BleAdapterState adapterState() const override;
    void startScan() override;
    void stopScan() override;
    QList<BleScanResult> scanResults() const override { return _scanned; }
    std::shared_ptr<BleDevice> deviceFor(const QString& address) override;

private:
    struct Parts;
    std::unique_ptr<Parts> _parts;
    QList<BleScanResult> _scanned;
};

}  // namespace framework
