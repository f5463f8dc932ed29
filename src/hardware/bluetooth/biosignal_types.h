#pragma once

#include <QString>

#include "framework/core/json/json.h"

namespace hardware {

// The connection and acquisition state of one biosignal device.
enum class BiosignalConnState {
    NO_CONNECTION,
    LISTEN,
    CONNECTING,
    CONNECTED,
    ACQUISITION_TRYING,
    ACQUISITION_OK,
    ACQUISITION_STOPPING,
    SESSION_ONGOING,
    DISCONNECTED,
    ENDED,
};

// The kind of one sensor channel; the plug-in and the analysis results use these names.
enum class BiosignalSensorClass {
    EMG,
    ECG,
    LIGHT,
    EDA,
    BVP,
    RESP,
    RESPI,
    XYZ,
    SYNC,
    EEG,
    SYNC_ADAP,
    SYNC_LED,
    SYNC_SW,
    USB,
    FORCE,
    TEMP,
    VPROBE,
    BREAKOUT,
    SpO2,
    GONI,
    ACT,
    EOG,
    EGG,
    ANSA,
    ACC_X,
    ACC_Y,
    ACC_Z,
    GYRO_X,
    GYRO_Y,
    GYRO_Z,
    UNKNOWN,
};

namespace biosignal_conn_state {
QString name(BiosignalConnState state);
// The further text of the state ("已连接"); not read by this system.
QString text(BiosignalConnState state);
// "BiosignalConnState.CONNECTED".
QString toString(BiosignalConnState state);
// The value with exactly this name (case-sensitive), else NO_CONNECTION.
BiosignalConnState getEnum(const QString& name);
}  // namespace biosignal_conn_state

namespace biosignal_sensor_class {
QString name(BiosignalSensorClass sensorClass);
// The display text of the class ("心电图传感器").
QString label(BiosignalSensorClass sensorClass);
// The second name of the class ("RESPIRATION" for RESP; mostly the name itself).
QString code(BiosignalSensorClass sensorClass);
QString toString(BiosignalSensorClass sensorClass);
// The value with exactly this name (case-sensitive), else UNKNOWN.
BiosignalSensorClass getEnum(const QString& name);
}  // namespace biosignal_sensor_class

// One sensor channel of a connected device as the plug-in reports it. The reader requires
// "sensorClass" and "color" (texts) and takes "port" (number) when present.
struct BiosignalSensorProperties {
    QString sensorClass;  // a BiosignalSensorClass name
    QString color;        // the channel's colour name, such as "RED"
    qint64 port = 0;

    static BiosignalSensorProperties fromJson(const framework::Json& j);
    framework::Json toJson() const;
    bool operator==(const BiosignalSensorProperties&) const = default;
};

}  // namespace hardware
