#pragma once

#include <QCoreApplication>
#include <QDir>
#include <QStringList>
#include <QWidget>
#include <memory>

#include "framework/platform/ble/ble_transport.h"
#include "hardware/bluetooth/simulated/simulated_ble_transport.h"
#include "hardware/device_config.h"
#include "hardware/widget/device_scanner.h"
#include "models/api/device_api.h"
#include "support/auth_store_fixture.h"

namespace testing_support {

// A client whose adapter a test switches off or removes; it finds nothing.
class AdapterStateTransport : public framework::BleTransport {
public:
    explicit AdapterStateTransport(framework::BleAdapterState state) : _state(state) {}
    framework::BleAdapterState adapterState() const override { return _state; }
    void startScan() override {}
    void stopScan() override {}
    QList<framework::BleScanResult> scanResults() const override { return {}; }
    std::shared_ptr<framework::BleDevice> deviceFor(const QString&) override { return {}; }
    void setState(framework::BleAdapterState state) {
        _state = state;
        Q_EMIT adapterStateChanged(state);
    }

private:
    framework::BleAdapterState _state;
};

// The demo account signed in to the stand-in, the simulated rings in range.
class DeviceBindTest : public AuthStoreTest {
protected:
    void SetUp() override {
        AuthStoreTest::SetUp();
        loginDemo();
        deviceApi = std::make_shared<models::DeviceApi>(dio);
        rings = std::make_shared<hardware::SimulatedBleTransport>();
        hardware::DeviceConfig::currentDevice.reset();
    }
    void TearDown() override {
        hardware::DeviceConfig::currentDevice.reset();
        AuthStoreTest::TearDown();
    }

    std::unique_ptr<hardware::DeviceScanner> scanner(
        std::shared_ptr<framework::BleTransport> transport = {}) {
        return std::make_unique<hardware::DeviceScanner>(transport ? std::move(transport) : rings,
                                                         deviceApi,
                                                         [this] { return store->merchant(); });
    }

    QStringList toasts() const {
        QStringList out;
        for (const auto& e : events) {
            if (e.name == "toast") out << e.argument;
        }
        return out;
    }

    static void savePicture(QWidget* widget, const QString& name) {
        const QString folder = QCoreApplication::applicationDirPath() + "/test-output";
        QDir().mkpath(folder);
        // The pending layouts and the deferred deletions of replaced rows.
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QCoreApplication::processEvents();
        }
        widget->grab().save(folder + "/" + name);
    }

    std::shared_ptr<models::DeviceApi> deviceApi;
    std::shared_ptr<hardware::SimulatedBleTransport> rings;
};

}  // namespace testing_support
