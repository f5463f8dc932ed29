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
    {"EMG", "肌电", "mV"},         {"ECG", "心电", "mV"},
    {"LIGHT", "光照", "%"},        {"EDA", "皮电", "μS"},
    {"BVP", "血容量脉搏", "%"},    {"RESP", "呼吸", "%"},
    {"RESPI", "呼吸(感应)", "%"},  {"XYZ", "加速度", "g"},
    {"SYNC", "同步", ""},          {"EEG", "脑电", "μV"},
    {"SYNC_ADAP", "同步适配", ""}, {"SYNC_LED", "同步灯", ""},
    {"SYNC_SW", "同步开关", ""},   {"USB", "USB", ""},
    {"FORCE", "力", "N"},          {"TEMP", "体温", "°C"},
    {"VPROBE", "电压探头", "V"},   {"BREAKOUT", "扩展", ""},
    {"SpO2", "血氧", "%"},         {"GONI", "关节角度", "°"},
    {"ACT", "活动", ""},           {"EOG", "眼电", "mV"},
    {"EGG", "胃电", "mV"},         {"ANSA", "自主神经", ""},
    {"ACC_X", "加速度X", "g"},     {"ACC_Y", "加速度Y", "g"},
    {"ACC_Z", "加速度Z", "g"},     {"GYRO_X", "陀螺仪X", "°/s"},
    {"GYRO_Y", "陀螺仪Y", "°/s"},  {"GYRO_Z", "陀螺仪Z", "°/s"},
    {"UNKNOWN", "未知", ""},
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
QString unit(BiosignalSensorClass sensorClass) {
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
