#include "hardware/bluetooth/biosignal_types.h"

#include <array>

namespace hardware {

namespace {

struct Named {
    const char* name;
    const char* text;
    const char* extra;
};

constexpr std::array<Named, 10> kStates = {{
    {"NO_CONNECTION", "未连接", ""},
    {"LISTEN", "等待中", ""},
    {"CONNECTING", "连接中", ""},
    {"CONNECTED", "已连接", ""},
    {"ACQUISITION_TRYING", "准备采集", ""},
    {"ACQUISITION_OK", "采集中", ""},
    {"ACQUISITION_STOPPING", "停止采集中", ""},
    {"SESSION_ONGOING", "会话进行中", ""},
    {"DISCONNECTED", "已断开", ""},
    {"ENDED", "已结束", ""},
}};

constexpr std::array<Named, 31> kSensors = {{
    {"EMG", "肌电图传感器", "EMG"},
    {"ECG", "心电图传感器", "ECG"},
    {"LIGHT", "光照传感器", "LIGHT"},
    {"EDA", "皮肤电活动传感器", "EDA"},
    {"BVP", "血容量脉冲指夹传感器", "BVP"},
    {"RESP", "呼吸传感器", "RESPIRATION"},
    {"RESPI", "呼吸传感器", "RESPI"},
    {"XYZ", "陀螺仪传感器", "XYZ"},
    {"SYNC", "SYNC", "SYNC"},
    {"EEG", "脑电图传感器", "EEG"},
    {"SYNC_ADAP", "SYNC_ADAP", "SYNC_ADAP"},
    {"SYNC_LED", "SYNC_LED", "SYNC_LED"},
    {"SYNC_SW", "SYNC_SW", "SYNC_SW"},
    {"USB", "USB", "USB"},
    {"FORCE", "力传感器", "FORCE"},
    {"TEMP", "温度传感器", "TEMP"},
    {"VPROBE", "VPROBE", "VPROBE"},
    {"BREAKOUT", "BREAKOUT", "BREAKOUT"},
    {"SpO2", "血氧饱和度传感器", "SpO2"},
    {"GONI", "角度传感器", "GONI"},
    {"ACT", "活动传感器", "ACT"},
    {"EOG", "眼电传感器", "EOG"},
    {"EGG", "胃电图传感器", "EGG"},
    {"ANSA", "ANSA", "ANSA"},
    {"ACC_X", "加速度传感器X", "ACC_X"},
    {"ACC_Y", "加速度传感器Y", "ACC_Y"},
    {"ACC_Z", "加速度传感器Z", "ACC_Z"},
    {"GYRO_X", "陀螺仪传感器X", "GYRO_X"},
    {"GYRO_Y", "陀螺仪传感器Y", "GYRO_Y"},
    {"GYRO_Z", "陀螺仪传感器Z", "GYRO_Z"},
    {"UNKNOWN", "未知传感器", "UNKNOWN"},
}};

template <size_t N>
int indexOf(const std::array<Named, N>& table, const QString& name, int fallback) {
    for (size_t i = 0; i < N; ++i) {
        if (name == QLatin1String(table[i].name)) return static_cast<int>(i);
    }
    return fallback;
}

}  // namespace

namespace biosignal_conn_state {
QString name(BiosignalConnState state) {
    return QLatin1String(kStates.at(static_cast<size_t>(state)).name);
}
QString text(BiosignalConnState state) {
    return QString::fromUtf8(kStates.at(static_cast<size_t>(state)).text);
}
QString toString(BiosignalConnState state) {
    return QStringLiteral("BiosignalConnState.") + name(state);
}
BiosignalConnState getEnum(const QString& name) {
    return static_cast<BiosignalConnState>(indexOf(kStates, name, 0));
}
}  // namespace biosignal_conn_state

namespace biosignal_sensor_class {
QString name(BiosignalSensorClass sensorClass) {
    return QLatin1String(kSensors.at(static_cast<size_t>(sensorClass)).name);
}
QString label(BiosignalSensorClass sensorClass) {
    return QString::fromUtf8(kSensors.at(static_cast<size_t>(sensorClass)).text);
}
QString code(BiosignalSensorClass sensorClass) {
    return QString::fromUtf8(kSensors.at(static_cast<size_t>(sensorClass)).extra);
}
QString toString(BiosignalSensorClass sensorClass) {
    return QStringLiteral("BiosignalSensorClass.") + name(sensorClass);
}
BiosignalSensorClass getEnum(const QString& name) {
    return static_cast<BiosignalSensorClass>(
        indexOf(kSensors, name, static_cast<int>(BiosignalSensorClass::UNKNOWN)));
}
}  // namespace biosignal_sensor_class

BiosignalSensorProperties BiosignalSensorProperties::fromJson(const framework::Json& j) {
    framework::json::expectObject(j, "BiosignalSensorProperties");
    BiosignalSensorProperties p;
    p.sensorClass = framework::json::requireString(j, "sensorClass");
    p.color = framework::json::requireString(j, "color");
    p.port = framework::json::intOr(j, "port", 0);
    return p;
}

framework::Json BiosignalSensorProperties::toJson() const {
    return framework::Json{{"sensorClass", sensorClass}, {"color", color}, {"port", port}};
}

}  // namespace hardware
