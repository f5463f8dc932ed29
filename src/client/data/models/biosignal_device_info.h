#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>
#include <memory>
#include <optional>

#include "client/data/models/biosignal_sensors_raw_data.h"
#include "framework/core/json/json.h"
#include "hardware/bluetooth/biosignal_types.h"

namespace client {

// One biosignal acquisition device, shared (std::shared_ptr) by the session service and the
// views. Its identity is `macAddress`: equal addresses are the same device in every list, set
// and selection. The plug-in's reports fill `connState`, `properties`, `sensors` and `battery`
// (BiosignalService); the views read them. UI thread.
class BiosignalDeviceInfo : public QObject {
    Q_OBJECT

public:
    // `connStateStr`: a state name; the state is the value of exactly that name, NO_CONNECTION
    // when none has it or none is given.
    BiosignalDeviceInfo(QString deviceName, QString macAddress, int pluginValue, int deviceType,
                        std::optional<QString> connStateStr = std::nullopt);

    QString deviceName;
    QString macAddress;
    int pluginValue = 0;  // the integer the plug-in's scan gave; only copied
    int deviceType = 0;   // sent with "connectDevice"
    std::optional<QString> connStateStr;
    hardware::BiosignalConnState connState = hardware::BiosignalConnState::NO_CONNECTION;
    QList<hardware::BiosignalSensorProperties> sensors;
    // The plug-in's property map; "description" is the device family name.
    std::optional<framework::Json> properties;
    QVariant pluginObject;  // only copied
    int pluginCounter = 0;  // only copied
    QString pluginText;     // emptied by clone()
    std::optional<qint64> battery;
    int samplingRate = 1000;
    framework::Json sources = framework::Json::array();
    qint64 startTime = 0;   // microseconds since the epoch of the running acquisition; 0: none
    QString startTimeText;  // the same instant as "yyyyMMddHHmmss"
    BiosignalSensorsRawData rawData;

    // Waiting for a report of the plug-in; setBusy(false) emits busyCleared().
    bool busy() const { return _busy; }
    void setBusy(bool busy);

    // The family name of `properties` ("biosignalsplux"), empty without properties.
    QString familyName() const;
    qint64 rowDataCount() const { return rawData.rowDataCount(); }
    // "DeviceScanResult{deviceName: …, macAddress: …, deviceType: …, connStateStr: …,
    // connState: BiosignalConnState.…}".
    QString toString() const;
    // A new record of the same device: state, sensors, properties, rate, start and the kept rows
    // copied; not busy, no sources, an empty chart store.
    std::shared_ptr<BiosignalDeviceInfo> clone() const;
    // Ends the record's acquisition: no start, an emptied sample store.
    void stopAcquisition();

    bool sameDevice(const BiosignalDeviceInfo& other) const {
        return macAddress == other.macAddress;
    }

Q_SIGNALS:
    void busyCleared();

private:
    bool _busy = false;
};

// Device lists are keyed by address.
inline size_t qHash(const BiosignalDeviceInfo& device, size_t seed = 0) {
    return ::qHash(device.macAddress, seed);
}

}  // namespace client
