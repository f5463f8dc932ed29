#include "hardware/bluetooth/rc_ring/sdk/ble_rc_ring_sdk_code.h"

#include <array>

namespace hardware {

namespace {

struct CodeInfo {
    quint8 byte;
    const char* name;
    const char* text;
};

// In the enumeration's order.
constexpr std::array<CodeInfo, 31> kCodes = {{
    {0x00, "unKnown", "未知操作"},
    {0x01, "setTimeCode", "设置设备时间"},
    {0x02, "setUserInfoCode", "设置用户信息"},
    {0x04, "getDeviceInfoCode", "获取设备信息"},
    {0x09, "getActivityRealTimeCode", "获取实时计步数据"},
    {0x12, "resetDeviceCode", "重置设备"},
    {0x13, "getBatteryCode", "获取设备电量"},
    {0x20, "getDeviceSensorCode", "获取设备原始信息"},
    {0x22, "getDeviceMacCode", "获取设备MAC地址"},
    {0x27, "getDeviceVersionCode", "获取设备版本号"},
    {0x28, "getRealTimeDataCode", "测量健康数据"},
    {0x2A, "setDeviceAutoConfCode", "设置设备自动采集配置"},
    {0x2B, "getDeviceAutoConfCode", "获取设备自动采集配置"},
    {0x3D, "setDeviceNameCode", "修改设备名字"},
    {0x3E, "getDeviceNameCode", "获取设备名字"},
    {0x41, "getDeviceTimeCode", "获取设备时间"},
    {0x42, "getUserInfoCode", "获取用户信息"},
    {0x51, "getTotalStepCode", "获取步数总数据"},
    {0x52, "getActivityDetailCode", "获取步数详细数据"},
    {0x53, "getSleepRecordCode", "获取睡眠数据"},
    {0x54, "getDynamicHRRecordCode", "获取动态心率(HR)数据"},
    {0x55, "getStaticHRRecordCode", "获取静态心率(HR)数据"},
    {0x56, "getHRVTestRecordCode", "获取HRV测试数据"},
    {0x62, "getTemperatureRecordCode", "获取皮温历史数据"},
    {0x66, "getSpo2RecordCode", "获取血氧历史数据"},
    {0x69, "getSleepTemperatureRecordCode", "获取睡眠温度数据"},
    {0x6D, "getPPGRecordCode", "PPG和ACC数据"},
    {0x6E, "getEDARecordCode", "EDA数据"},
    {0x70, "getACCRecodeCode", "ACC陀螺仪数据"},
    {0x71, "getActivityIntensityRecordCode", "获取运动强度数据"},
    {0x80, "getRealTimeDataStateCode", "测量健康数据状态查询"},
}};

const CodeInfo& infoOf(BleRcRingSdkCode code) { return kCodes.at(static_cast<size_t>(code)); }

}  // namespace

BleRcRingSdkCode bleRcRingSdkCodeFromByte(quint8 byte) {
    for (size_t i = 0; i < kCodes.size(); ++i) {
        if (kCodes[i].byte == byte) return static_cast<BleRcRingSdkCode>(i);
    }
    return BleRcRingSdkCode::unKnown;
}

quint8 bleRcRingSdkCodeByte(BleRcRingSdkCode code) { return infoOf(code).byte; }

QString bleRcRingSdkCodeText(BleRcRingSdkCode code) { return QString::fromUtf8(infoOf(code).text); }

QString bleRcRingSdkCodeName(BleRcRingSdkCode code) {
    return QStringLiteral("BleRcRingSdkCode.") + QLatin1String(infoOf(code).name);
}

}  // namespace hardware
