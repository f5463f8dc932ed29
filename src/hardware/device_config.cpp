#include "hardware/device_config.h"

#include <array>

namespace hardware {

namespace {

struct Kind {
    const char* label;
    const char* unit;
};

constexpr std::array<Kind, 16> kKinds{{
    {"未知", ""},
    {"心率", "次/分钟"},
    {"动态心率", "次/分钟"},
    {"心率变异性", "ms"},
    {"压力", ""},
    {"皮肤温度", "°C"},
    {"步数", "步"},
    {"总步数", ""},
    {"睡眠", ""},
    {"血氧饱和度", "%"},
    {"血压", "次/分"},
    {"RRI", "ms"},
    {"PPG", ""},
    {"EDA", "μΩ"},
    {"ACC", "g"},
    {"运动强度", ""},
}};

}  // namespace

DaoMode DeviceConfig::daoMode = DaoMode::writeReport;
std::optional<models::DeviceInfo> DeviceConfig::currentDevice;

QString DeviceConfig::deviceName() {
    static const QString name = currentDevice && !currentDevice->name.isEmpty()
                                    ? currentDevice->name
                                    : QStringLiteral("设备");
    return name;
}

namespace device_data_type {

int code(DwdDeviceDataType type) { return static_cast<int>(type); }

QString label(DwdDeviceDataType type) { return QString::fromUtf8(kKinds.at(code(type)).label); }

QString unit(DwdDeviceDataType type) { return QString::fromUtf8(kKinds.at(code(type)).unit); }

DwdDeviceDataType convert(int code) {
    if (code < 0 || code >= int(kKinds.size())) return DwdDeviceDataType::sleep;
    return static_cast<DwdDeviceDataType>(code);
}

}  // namespace device_data_type

QString toString(BleConnState state) {
    switch (state) {
        case BleConnState::connecting:
            return QStringLiteral("BleConnState.connecting");
        case BleConnState::connected:
            return QStringLiteral("BleConnState.connected");
        case BleConnState::disconnect:
            return QStringLiteral("BleConnState.disconnect");
    }
    return {};
}

QString toString(DaoMode mode) {
    switch (mode) {
        case DaoMode::none:
            return QStringLiteral("DaoMode.none");
        case DaoMode::writeOnly:
            return QStringLiteral("DaoMode.writeOnly");
        case DaoMode::writeReport:
            return QStringLiteral("DaoMode.writeReport");
    }
    return {};
}

}  // namespace hardware
