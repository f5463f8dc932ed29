#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <memory>

namespace framework {

// Whether the platform can reach Bluetooth LE devices at all, and whether the radio is on.
enum class BleAdapterState { unsupported, off, on };

// The link state of one device handle.
enum class BleLinkState { disconnected, connecting, connected, disconnecting };

// One discovered GATT characteristic with what it allows.
struct BleCharacteristic {
    QString serviceUuid;
    QString uuid;
    bool canWrite = false;
    bool canNotify = false;
    bool operator==(const BleCharacteristic&) const = default;
};

// One device seen by a scan.
struct BleScanResult {
    QString address;
    QString name;
    int rssi = 0;
    bool operator==(const BleScanResult&) const = default;
};

// One peripheral, by address. Every operation returns at once; outcomes arrive as signals on
// the UI thread's event loop, never inside the call that caused them. UI thread.
class BleDevice : public QObject {
    Q_OBJECT

public:
    explicit BleDevice(QString address) : _address(std::move(address)) {}

    QString address() const { return _address; }
    virtual BleLinkState state() const = 0;

    // Ends in stateChanged(connected), or in connectFailed when the peer cannot be reached.
    virtual void connectToDevice() = 0;
    virtual void disconnectFromDevice() = 0;
    // Ends in characteristicsDiscovered with every characteristic of every service.
    virtual void discoverCharacteristics() = 0;
    // Writes with response; a failure arrives as platformError.
    virtual void write(const BleCharacteristic& characteristic, const QByteArray& value) = 0;
    // Turns notifications of the characteristic on (the client configuration set to 01 00).
    virtual void setNotify(const BleCharacteristic& characteristic, bool enabled) = 0;
    // Desktop stacks keep no per-application GATT cache; nothing to clear.
    virtual void clearGattCache() {}

Q_SIGNALS:
    void stateChanged(framework::BleLinkState state);
    void connectFailed(const QString& message);
    void characteristicsDiscovered(const QList<framework::BleCharacteristic>& characteristics);
    void notified(const QString& characteristicUuid, const QByteArray& value);
    void platformError(const QString& message);

private:
    QString _address;
};

// The platform's Bluetooth LE client: the adapter, scanning and device handles. UI thread.
class BleTransport : public QObject {
    Q_OBJECT

public:
    virtual BleAdapterState adapterState() const = 0;
    virtual void startScan() = 0;
    virtual void stopScan() = 0;
    // Every device seen since the last startScan, first sighting first.
    virtual QList<BleScanResult> scanResults() const = 0;
    // A new handle for the address; it is not connected.
    virtual std::shared_ptr<BleDevice> deviceFor(const QString& address) = 0;

Q_SIGNALS:
    void adapterStateChanged(framework::BleAdapterState state);
    void scanResultsChanged();
};

// "BleLinkState.connected", as log lines print it.
QString toString(BleLinkState state);

}  // namespace framework
