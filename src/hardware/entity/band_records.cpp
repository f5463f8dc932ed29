#include "hardware/entity/band_records.h"

#include "framework/core/json/json_fields.h"

namespace hardware {

namespace json = framework::json;

namespace {

constexpr auto kPpgFields = json::fields<DwdDevicePpgGreenData>(
    "DwdDevicePpgGreenData", json::field("deviceId", &DwdDevicePpgGreenData::deviceId),
    json::field("recordTime", &DwdDevicePpgGreenData::recordTime),
    json::field("dataId", &DwdDevicePpgGreenData::dataId),
    json::field("ppgId", &DwdDevicePpgGreenData::ppgId),
    json::field("allDataId", &DwdDevicePpgGreenData::allDataId),
    json::field("ppgData", &DwdDevicePpgGreenData::ppgData),
    json::field("update", &DwdDevicePpgGreenData::update));

constexpr auto kEdaFields = json::fields<DwdDeviceEdaData>(
    "DwdDeviceEdaData", json::field("deviceId", &DwdDeviceEdaData::deviceId),
    json::field("recordTime", &DwdDeviceEdaData::recordTime),
    json::field("dataId", &DwdDeviceEdaData::dataId),
    json::field("edaId", &DwdDeviceEdaData::edaId),
    json::field("allDataId", &DwdDeviceEdaData::allDataId),
    json::field("edaReal0", &DwdDeviceEdaData::edaReal0),
    json::field("edaImg0", &DwdDeviceEdaData::edaImg0),
    json::field("edaReal1", &DwdDeviceEdaData::edaReal1),
    json::field("edaImg1", &DwdDeviceEdaData::edaImg1),
    json::field("resistance", &DwdDeviceEdaData::resistance),
    json::field("update", &DwdDeviceEdaData::update));

constexpr auto kAccFields = json::fields<DwdDeviceAccData>(
    "DwdDeviceAccData", json::field("deviceId", &DwdDeviceAccData::deviceId),
    json::field("recordTime", &DwdDeviceAccData::recordTime),
    json::field("dataId", &DwdDeviceAccData::dataId), json::field("x", &DwdDeviceAccData::x),
    json::field("y", &DwdDeviceAccData::y), json::field("z", &DwdDeviceAccData::z),
    json::field("update", &DwdDeviceAccData::update));

constexpr auto kActivityIntensityFields = json::fields<DwdDeviceActivityIntensityData>(
    "DwdDeviceActivityIntensityData",
    json::field("deviceId", &DwdDeviceActivityIntensityData::deviceId),
    json::field("recordTime", &DwdDeviceActivityIntensityData::recordTime),
    json::field("dataId", &DwdDeviceActivityIntensityData::dataId),
    json::field("activityIntensityData", &DwdDeviceActivityIntensityData::activityIntensityData),
    json::field("update", &DwdDeviceActivityIntensityData::update));

}  // namespace

framework::Json DwdDevicePpgGreenData::toJson() const { return kPpgFields.encode(*this); }

QString DwdDevicePpgGreenData::toString() const {
    return QStringLiteral(
               "DwdDevicePpgGreenData{deviceId: %1, recordTime: %2, dataId: %3, ppgId: %4, "
               "allDataId: %5, ppgData: %6, update: %7}")
        .arg(deviceId)
        .arg(recordTime)
        .arg(dataId)
        .arg(ppgId)
        .arg(allDataId)
        .arg(ppgData)
        .arg(update ? QStringLiteral("true") : QStringLiteral("false"));
}

framework::Json DwdDeviceEdaData::toJson() const { return kEdaFields.encode(*this); }
framework::Json DwdDeviceAccData::toJson() const { return kAccFields.encode(*this); }
framework::Json DwdDeviceActivityIntensityData::toJson() const {
    return kActivityIntensityFields.encode(*this);
}

}  // namespace hardware
