#include "framework/platform/ble/qt_ble_transport.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

namespace {

// This machine has no Bluetooth adapter: the client says so and never pretends a link.
TEST(QtBleTransportTest, WithoutAnAdapterNothingConnects) {
    framework::QtBleTransport transport;
    if (transport.adapterState() != framework::BleAdapterState::unsupported) {
        GTEST_SKIP() << "a Bluetooth adapter is present";
    }
    transport.startScan();
    EXPECT_TRUE(transport.scanResults().isEmpty());

    auto device = transport.deviceFor(QStringLiteral("C2:00:00:00:00:01"));
    QSignalSpy failed(device.get(), &framework::BleDevice::connectFailed);
    device->connectToDevice();
    EXPECT_TRUE(failed.count() > 0 || failed.wait(5000));
    EXPECT_EQ(device->state(), framework::BleLinkState::disconnected);
}

}  // namespace
