#include "framework/platform/ble/ble_transport.h"

#include <QTimer>

namespace framework {

namespace {

class UnreachableBleDevice : public BleDevice {
public:
    using BleDevice::BleDevice;

    BleLinkState state() const override { return BleLinkState::disconnected; }
    void connectToDevice() override {
        QTimer::singleShot(0, this, [this] {
            Q_EMIT connectFailed(QStringLiteral("Bluetooth LE is not available"));
        });
    }
    void disconnectFromDevice() override {}
    void discoverCharacteristics() override {}
    void write(const BleCharacteristic&, const QByteArray&) override {}
    void setNotify(const BleCharacteristic&, bool) override {}
};

}  // namespace

std::shared_ptr<BleDevice> UnavailableBleTransport::deviceFor(const QString& address) {
    return std::make_shared<UnreachableBleDevice>(address);
}

QString toString(BleLinkState state) {
    switch (state) {
        case BleLinkState::disconnected:
            return QStringLiteral("BleLinkState.disconnected");
        case BleLinkState::connecting:
            return QStringLiteral("BleLinkState.connecting");
        case BleLinkState::connected:
            return QStringLiteral("BleLinkState.connected");
        case BleLinkState::disconnecting:
            return QStringLiteral("BleLinkState.disconnecting");
    }
    return {};
}

}  // namespace framework
