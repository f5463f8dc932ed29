#pragma once

#include <QString>
#include <optional>

#include "models/devices/device_info.h"

namespace hardware {

// Whether health records are stored and uploaded.
enum class DaoMode { none, writeOnly, writeReport };

// The link state the connection events carry.
enum class BleConnState { connecting, connected, disconnect };

// The kinds of device data; the code is the position.
enum class DwdDeviceDataType {
    unknown,
    hr,
    dynamicHR,
    hrv,
    stress,
    temperature,
    activity,
    totalActivity,
    sleep,
    spo2,
    bloodPressure,
    rri,
    ppg,
    eda,
    acc,
    activityIntensity,
};

namespace device_data_type {
int code(DwdDeviceDataType type);
QString label(DwdDeviceDataType type);
QString unit(DwdDeviceDataType type);
// The kind with this code; sleep for a code no kind has.
DwdDeviceDataType convert(int code);
}  // namespace device_data_type

// "BleConnState.connected", "DaoMode.writeOnly": the log form of the link's enumerations.
QString toString(BleConnState state);
QString toString(DaoMode mode);

// The settings the device services, the upload DAOs and the band export share. UI thread.
class DeviceConfig {
public:
    // writeReport until start-up, after the service registration, sets writeOnly.
    static DaoMode daoMode;
    // The server record of the connected wearable; none until a connection flow sets it.
    static std::optional<models::DeviceInfo> currentDevice;

    // Uploads are off (none, writeOnly).
    static bool ignoreReport() { return daoMode != DaoMode::writeReport; }
    // Nothing is stored or exported (none).
    static bool ignoreDao() { return daoMode == DaoMode::none; }
    // The current device's name, or "设备"; fixed at the first read.
    static QString deviceName();
};

}  // namespace hardware
