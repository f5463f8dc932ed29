#pragma once

#include <QObject>
#include <QSet>
#include <QString>
#include <QTimer>
#include <functional>
#include <memory>

#include "framework/platform/ble/ble_transport.h"
#include "models/devices/device_info.h"

namespace models {
class DeviceApi;
}

namespace hardware {

// Finds the wearables in range: a scan through the Bluetooth LE client that ends after
// kScanDuration, each advertising address reported once per scan with the server's record
// for it. The record is the first ring of DeviceApi::queryDevicePage whose macAddress is the
// address (the address sent as keyword, with the merchant the getter gives at that moment);
// a device the server does not know, or whose lookup fails (logged "(non-fatal)"), is
// DeviceInfo::from(address, 1) with id -1 and the advertised name. The client exposes no
// advertised services, so every advertiser counts. Lookups still running when a new scan
// starts are dropped. UI thread.
class DeviceScanner : public QObject {
    Q_OBJECT
public:
    static constexpr int kScanDurationMs = 10'000;

    DeviceScanner(std::shared_ptr<framework::BleTransport> transport,
                  std::shared_ptr<models::DeviceApi> api, std::function<QString()> merchant,
                  QObject* parent = nullptr);
    ~DeviceScanner() override;

    framework::BleAdapterState adapterState() const;
    bool isScanning() const { return _scanning; }

    // Starts a scan; does nothing while one runs or when the adapter is not on.
    void start();
    // Ends a running scan at once.
    void stop();

Q_SIGNALS:
    void adapterStateChanged(framework::BleAdapterState state);
    void scanningChanged(bool scanning);
    // One device of the current scan, with its server record (or the stand-in record above).
    void deviceFound(const models::DeviceInfo& device);

private:
    void takeResults();
    void lookUp(const framework::BleScanResult& result);

    std::shared_ptr<framework::BleTransport> _transport;
    std::shared_ptr<models::DeviceApi> _api;
    std::function<QString()> _merchant;
    QTimer _deadline;
    QSet<QString> _seen;  // upper-case addresses of the current scan
    bool _scanning = false;
    int _generation = 0;  // a lookup of an earlier scan reports nothing
};

}  // namespace hardware
