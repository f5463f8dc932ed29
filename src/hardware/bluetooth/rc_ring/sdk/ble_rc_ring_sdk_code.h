#pragma once

#include <QString>

namespace hardware {

// The response codes, in their fixed order (the dispatcher and the band export go by these
// values); each is matched against byte 0 of a reply frame.
enum class BleRcRingSdkCode {
    unKnown,
    setTimeCode,
    setUserInfoCode,
    getDeviceInfoCode,
    getActivityRealTimeCode,
    resetDeviceCode,
    getBatteryCode,
    getDeviceSensorCode,
    getDeviceMacCode,
    getDeviceVersionCode,
    getRealTimeDataCode,
    setDeviceAutoConfCode,
    getDeviceAutoConfCode,
    setDeviceNameCode,
    getDeviceNameCode,
    getDeviceTimeCode,
    getUserInfoCode,
    getTotalStepCode,
    getActivityDetailCode,
    getSleepRecordCode,
    getDynamicHRRecordCode,
    getStaticHRRecordCode,
    getHRVTestRecordCode,
    getTemperatureRecordCode,
    getSpo2RecordCode,
    getSleepTemperatureRecordCode,
    getPPGRecordCode,
    getEDARecordCode,
    getACCRecodeCode,
    getActivityIntensityRecordCode,
    getRealTimeDataStateCode,
};

// The first code whose byte equals `byte`; unKnown when none does.
BleRcRingSdkCode bleRcRingSdkCodeFromByte(quint8 byte);
// The byte a code matches (0x00 for unKnown).
quint8 bleRcRingSdkCodeByte(BleRcRingSdkCode code);
// The code's Chinese description, e.g. "获取睡眠数据".
QString bleRcRingSdkCodeText(BleRcRingSdkCode code);
// "BleRcRingSdkCode." and the value's name, as log lines print it.
QString bleRcRingSdkCodeName(BleRcRingSdkCode code);

}  // namespace hardware
