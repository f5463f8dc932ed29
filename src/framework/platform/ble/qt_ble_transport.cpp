#include "framework/platform/ble/qt_ble_transport.h"

#include <QBluetoothAddress>
#include <QBluetoothDeviceDiscoveryAgent>
#include <QBluetoothDeviceInfo>
#include <QBluetoothLocalDevice>
#include <QHash>
#include <QLoggingCategory>
#include <QLowEnergyController>
#include <QLowEnergyService>
#include <QPointer>

Q_LOGGING_CATEGORY(lcQtBle, "framework.ble", QtInfoMsg)

namespace framework {

namespace {

constexpr int kWholeReplyMtu = 135;

QString uuidText(const QBluetoothUuid& uuid) { return uuid.toString(QUuid::WithoutBraces); }

class QtBleDevice : public BleDevice {
public:
    explicit QtBleDevice(const QString& address) : BleDevice(address) {}
    ~QtBleDevice() override {
        if (_controller) _controller->disconnectFromDevice();
    }

    BleLinkState state() const override { return _state; }

    void connectToDevice() override {
        if (!_controller) createController();
        setState(BleLinkState::connecting);
        _controller->connectToDevice();
    }

    void disconnectFromDevice() override {
        if (_controller) _controller->disconnectFromDevice();
    }

    void discoverCharacteristics() override {
        if (!_controller || _state != BleLinkState::connected) return;
        qDeleteAll(_services);
        _services.clear();
        _controller->discoverServices();
    }

    void write(const BleCharacteristic& characteristic, const QByteArray& value) override {
        QLowEnergyService* service = _services.value(characteristic.serviceUuid.toLower());
        if (!service) {
            Q_EMIT platformError(QStringLiteral("no service %1").arg(characteristic.serviceUuid));
            return;
        }
        const QLowEnergyCharacteristic c =
            service->characteristic(QBluetoothUuid(characteristic.uuid));
        if (!c.isValid()) {
            Q_EMIT platformError(QStringLiteral("no characteristic %1").arg(characteristic.uuid));
            return;
        }
        service->writeCharacteristic(c, value, QLowEnergyService::WriteWithResponse);
    }

    void setNotify(const BleCharacteristic& characteristic, bool enabled) override {
        QLowEnergyService* service = _services.value(characteristic.serviceUuid.toLower());
        if (!service) return;
        const QLowEnergyCharacteristic c =
            service->characteristic(QBluetoothUuid(characteristic.uuid));
        const QLowEnergyDescriptor config =
            c.descriptor(QBluetoothUuid::DescriptorType::ClientCharacteristicConfiguration);
        if (!config.isValid()) {
            Q_EMIT platformError(QStringLiteral("%1 cannot notify").arg(characteristic.uuid));
            return;
        }
        service->writeDescriptor(
            config, enabled ? QByteArray::fromHex("0100") : QByteArray::fromHex("0000"));
    }

private:
    void createController() {
        const QBluetoothAddress address(this->address());
        QBluetoothDeviceInfo info(address, QString(), 0);
        info.setCoreConfigurations(QBluetoothDeviceInfo::LowEnergyCoreConfiguration);
        _controller = QLowEnergyController::createCentral(info, this);
        // A random static address has its two top bits set.
        if ((address.toUInt64() >> 46) == 0x3) {
            _controller->setRemoteAddressType(QLowEnergyController::RandomAddress);
        }
        connect(_controller, &QLowEnergyController::connected, this, [this] {
            if (_controller->mtu() < kWholeReplyMtu) {
                qCWarning(lcQtBle)
                    << "MTU" << _controller->mtu() << "is below 135: long replies arrive cut";
            }
            setState(BleLinkState::connected);
        });
        connect(_controller, &QLowEnergyController::disconnected, this,
                [this] { setState(BleLinkState::disconnected); });
        connect(_controller, &QLowEnergyController::errorOccurred, this,
                [this](QLowEnergyController::Error) {
                    const QString message = _controller->errorString();
                    if (_state == BleLinkState::connecting) {
                        setState(BleLinkState::disconnected);
                        Q_EMIT connectFailed(message);
                    } else {
                        Q_EMIT platformError(message);
                    }
                });
        connect(_controller, &QLowEnergyController::discoveryFinished, this,
                &QtBleDevice::readServices);
    }

    void readServices() {
        for (const QBluetoothUuid& uuid : _controller->services()) {
            QLowEnergyService* service = _controller->createServiceObject(uuid, this);
            if (!service) continue;
            _services.insert(uuidText(uuid).toLower(), service);
            connect(service, &QLowEnergyService::stateChanged, this,
                    [this](QLowEnergyService::ServiceState) { reportWhenRead(); });
            connect(service, &QLowEnergyService::characteristicChanged, this,
                    [this](const QLowEnergyCharacteristic& c, const QByteArray& value) {
                        Q_EMIT notified(uuidText(c.uuid()), value);
                    });
            connect(service, &QLowEnergyService::errorOccurred, this,
                    [this](QLowEnergyService::ServiceError error) {
                        Q_EMIT platformError(QStringLiteral("service error %1").arg(int(error)));
                    });
            service->discoverDetails();
        }
        reportWhenRead();
    }

    // Once every service has its details, or none is left to wait for.
    void reportWhenRead() {
        QList<BleCharacteristic> found;
        for (auto it = _services.begin(); it != _services.end(); ++it) {
            const auto state = it.value()->state();
            if (state == QLowEnergyService::RemoteServiceDiscovering) return;
            if (state != QLowEnergyService::RemoteServiceDiscovered) continue;
            for (const QLowEnergyCharacteristic& c : it.value()->characteristics()) {
                const auto p = c.properties();
                found.append({it.key(), uuidText(c.uuid()),
                              p.testFlag(QLowEnergyCharacteristic::Write) ||
                                  p.testFlag(QLowEnergyCharacteristic::WriteNoResponse),
                              p.testFlag(QLowEnergyCharacteristic::Notify)});
            }
        }
        if (std::exchange(_reported, true)) return;
        Q_EMIT characteristicsDiscovered(found);
    }

    void setState(BleLinkState state) {
        if (_state == state) return;
        _state = state;
        if (state == BleLinkState::connected) _reported = false;
        Q_EMIT stateChanged(state);
    }

    QLowEnergyController* _controller = nullptr;
    QHash<QString, QLowEnergyService*> _services;
    BleLinkState _state = BleLinkState::disconnected;
    bool _reported = false;
};

}  // namespace

struct QtBleTransport::Parts {
    QBluetoothLocalDevice adapter;
    QPointer<QBluetoothDeviceDiscoveryAgent> agent;
};

QtBleTransport::QtBleTransport() : _parts(std::make_unique<Parts>()) {
    connect(&_parts->adapter, &QBluetoothLocalDevice::hostModeStateChanged, this,
            [this] { Q_EMIT adapterStateChanged(adapterState()); });
}

QtBleTransport::~QtBleTransport() = default;

BleAdapterState QtBleTransport::adapterState() const {
    if (!_parts->adapter.isValid()) return BleAdapterState::unsupported;
    return _parts->adapter.hostMode() == QBluetoothLocalDevice::HostPoweredOff
               ? BleAdapterState::off
               : BleAdapterState::on;
}

void QtBleTransport::startScan() {
    _scanned.clear();
    if (adapterState() != BleAdapterState::on) return;
    if (!_parts->agent) {
        _parts->agent = new QBluetoothDeviceDiscoveryAgent(this);
        connect(_parts->agent, &QBluetoothDeviceDiscoveryAgent::deviceDiscovered, this,
                [this](const QBluetoothDeviceInfo& info) {
                    if (!(info.coreConfigurations() &
                          QBluetoothDeviceInfo::LowEnergyCoreConfiguration)) {
                        return;
                    }
                    const QString address = info.address().toString();
                    for (const auto& seen : _scanned) {
                        if (seen.address == address) return;
                    }
                    _scanned.append({address, info.name(), info.rssi()});
                    Q_EMIT scanResultsChanged();
                });
    }
    _parts->agent->start(QBluetoothDeviceDiscoveryAgent::LowEnergyMethod);
}

void QtBleTransport::stopScan() {
    if (_parts->agent) _parts->agent->stop();
}

std::shared_ptr<BleDevice> QtBleTransport::deviceFor(const QString& address) {
    return std::make_shared<QtBleDevice>(address);
}

}  // namespace framework
