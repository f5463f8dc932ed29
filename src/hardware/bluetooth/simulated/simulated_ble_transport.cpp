#include "hardware/bluetooth/simulated/simulated_ble_transport.h"

#include <QTimer>

#include "framework/core/clock.h"

namespace hardware {

namespace {

const QString kService = QStringLiteral("0000fff0-0000-1000-8000-00805f9b34fb");
const QString kWrite = QStringLiteral("0000fff6-0000-1000-8000-00805f9b34fb");
const QString kNotify = QStringLiteral("0000fff7-0000-1000-8000-00805f9b34fb");

class SimulatedBleDevice : public framework::BleDevice {
public:
    SimulatedBleDevice(QString address, std::shared_ptr<SimulatedRing> ring)
        : BleDevice(std::move(address)), _ring(std::move(ring)) {}

    framework::BleLinkState state() const override { return _state; }

    void connectToDevice() override {
        QTimer::singleShot(0, this, [this] {
            if (!_ring) {
                Q_EMIT connectFailed(QStringLiteral("device %1 is not in range").arg(address()));
                return;
            }
            if (_state == framework::BleLinkState::connected) return;
            setState(framework::BleLinkState::connecting);
            _delivered = 0;
            setState(framework::BleLinkState::connected);
        });
    }

    void disconnectFromDevice() override {
        QTimer::singleShot(0, this, [this] { setState(framework::BleLinkState::disconnected); });
    }

    void discoverCharacteristics() override {
        QTimer::singleShot(0, this, [this] {
            if (_state != framework::BleLinkState::connected || !_ring) return;
            const SimulatedRingFaults& f = _ring->faults;
            const QString write = f.swappedCharacteristics ? kNotify : kWrite;
            const QString notify = f.swappedCharacteristics ? kWrite : kNotify;
            QList<framework::BleCharacteristic> found{{kService, write, true, false}};
            if (!f.missingCharacteristics) found.append({kService, notify, false, true});
            Q_EMIT characteristicsDiscovered(found);
        });
    }

    void write(const framework::BleCharacteristic& characteristic,
               const QByteArray& value) override {
        if (_state != framework::BleLinkState::connected || !_ring || !characteristic.canWrite) {
            QTimer::singleShot(0, this, [this] {
                Q_EMIT platformError(QStringLiteral("write failed: not connected"));
            });
            return;
        }
        const QList<QByteArray> frames = _ring->answer(value);
        if (_ring->faults.lateReplies) {
            _held.append(frames);
            return;
        }
        deliver(frames);
    }

    void setNotify(const framework::BleCharacteristic& characteristic, bool enabled) override {
        _notifyUuid = enabled && characteristic.canNotify ? characteristic.uuid : QString();
    }

    void releaseHeld() {
        deliver(_held);
        _held.clear();
    }

private:
    void setState(framework::BleLinkState state) {
        if (_state == state) return;
        _state = state;
        if (state == framework::BleLinkState::disconnected) _notifyUuid.clear();
        Q_EMIT stateChanged(state);
    }

    void deliver(const QList<QByteArray>& frames) {
        if (frames.isEmpty()) return;
        QTimer::singleShot(0, this, [this, frames] {
            for (const QByteArray& frame : frames) {
                if (_state != framework::BleLinkState::connected || _notifyUuid.isEmpty()) return;
                Q_EMIT notified(_notifyUuid, frame);
                ++_delivered;
                const int dropAfter = _ring->faults.dropLinkAfterFrames;
                if (dropAfter >= 0 && _delivered >= dropAfter) {
                    setState(framework::BleLinkState::disconnected);
                    return;
                }
            }
        });
    }

    std::shared_ptr<SimulatedRing> _ring;
    framework::BleLinkState _state = framework::BleLinkState::disconnected;
    QString _notifyUuid;
    QList<QByteArray> _held;
    int _delivered = 0;
};

}  // namespace

SimulatedBleTransport::SimulatedBleTransport(QDate lastDay) {
    if (!lastDay.isValid()) lastDay = framework::Clock::now().date();
    _rings.insert(
        QLatin1String(kKnownRing),
        std::make_shared<SimulatedRing>(QStringLiteral("演示戒指"), lastDay, kKnownRingServerId));
    _rings.insert(QLatin1String(kUnknownRing),
                  std::make_shared<SimulatedRing>(QStringLiteral("RC Ring"), lastDay, -1));
}

void SimulatedBleTransport::startScan() {
    _scanned = {
        {QLatin1String(kKnownRing), _rings.value(QLatin1String(kKnownRing))->name(), -48},
        {QLatin1String(kUnknownRing), _rings.value(QLatin1String(kUnknownRing))->name(), -71}};
    QTimer::singleShot(0, this, [this] { Q_EMIT scanResultsChanged(); });
}

std::shared_ptr<framework::BleDevice> SimulatedBleTransport::deviceFor(const QString& address) {
    auto device = std::make_shared<SimulatedBleDevice>(address, _rings.value(address.toUpper()));
    _devices.removeIf([](const auto& weak) { return weak.expired(); });
    _devices.append(device);
    return device;
}

SimulatedRing* SimulatedBleTransport::ring(const QString& address) const {
    return _rings.value(address.toUpper()).get();
}

void SimulatedBleTransport::releaseHeldReplies() {
    for (const auto& weak : _devices) {
        if (auto device = weak.lock())
            static_cast<SimulatedBleDevice*>(device.get())->releaseHeld();
    }
}

}  // namespace hardware
