#pragma once

#include <QDate>
#include <QHash>
#include <QList>
#include <memory>

#include "framework/platform/ble/ble_transport.h"
#include "hardware/bluetooth/simulated/simulated_ring.h"

namespace hardware {

// A Bluetooth LE client with simulated rings in range, for running the application without a
// radio and for tests: 02:00:00:00:00:01 (known to the stand-in as device 1) and
// 02:00:00:00:00:02 (unknown to it), both holding the seeded month ending today. Each offers
// the service fff0 with fff6 (write) and fff7 (notify); replies are notified whole on the event
// loop, never inside the write. Any other address never connects. UI thread.
class SimulatedBleTransport : public framework::BleTransport {
    Q_OBJECT

public:
    static constexpr auto kKnownRing = "02:00:00:00:00:01";
    static constexpr auto kUnknownRing = "02:00:00:00:00:02";
    static constexpr qint64 kKnownRingServerId = 1;

    explicit SimulatedBleTransport(QDate lastDay = {});

    framework::BleAdapterState adapterState() const override {
        return framework::BleAdapterState::on;
    }
    void startScan() override;
    void stopScan() override {}
    QList<framework::BleScanResult> scanResults() const override { return _scanned; }
    std::shared_ptr<framework::BleDevice> deviceFor(const QString& address) override;

    // The ring at the address, or null; tests switch its faults.
    SimulatedRing* ring(const QString& address) const;
    // Notifies the answers held back while lateReplies was on.
    void releaseHeldReplies();

private:
    QHash<QString, std::shared_ptr<SimulatedRing>> _rings;
    QList<framework::BleScanResult> _scanned;
    QList<std::weak_ptr<framework::BleDevice>> _devices;
};

}  // namespace hardware
