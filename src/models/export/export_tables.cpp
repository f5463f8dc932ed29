#include "models/export/export_tables.h"

#include "framework/core/json/json_fields.h"

namespace models {

namespace json = framework::json;

namespace {

constexpr auto kDeviceHealthExportFields = json::fields<DeviceHealthExportVO>(
    "DeviceHealthExportVO", json::required("type", &DeviceHealthExportVO::type),
    json::required("name", &DeviceHealthExportVO::name),
    json::required("rows", &DeviceHealthExportVO::rows));

constexpr auto kDevicesHealthExportFields = json::fields<DevicesHealthExportVO>(
    "DevicesHealthExportVO", json::required("userId", &DevicesHealthExportVO::userId),
    json::required("dataRows", &DevicesHealthExportVO::dataRows));

constexpr auto kOraPatientExportFields = json::fields<OraPatientExportVO>(
    "OraPatientExportVO", json::required("type", &OraPatientExportVO::type),
    json::required("name", &OraPatientExportVO::name),
    json::required("rows", &OraPatientExportVO::rows));

constexpr auto kOraPatientsExportFields = json::fields<OraPatientsExportVO>(
    "OraPatientsExportVO", json::field("patIndex", &OraPatientsExportVO::patIndex),
    json::field("patIdNo", &OraPatientsExportVO::patIdNo),
    json::required("dataRows", &OraPatientsExportVO::dataRows));

}  // namespace

DeviceHealthExportVO DeviceHealthExportVO::fromJson(const framework::Json& j) {
    return kDeviceHealthExportFields.decode(j);
}
framework::Json DeviceHealthExportVO::toJson() const {
    return kDeviceHealthExportFields.encode(*this);
}

DevicesHealthExportVO DevicesHealthExportVO::fromJson(const framework::Json& j) {
    return kDevicesHealthExportFields.decode(j);
}
framework::Json DevicesHealthExportVO::toJson() const {
    return kDevicesHealthExportFields.encode(*this);
}

OraPatientExportVO OraPatientExportVO::fromJson(const framework::Json& j) {
    return kOraPatientExportFields.decode(j);
}
framework::Json OraPatientExportVO::toJson() const { return kOraPatientExportFields.encode(*this); }

OraPatientsExportVO OraPatientsExportVO::fromJson(const framework::Json& j) {
    return kOraPatientsExportFields.decode(j);
}
framework::Json OraPatientsExportVO::toJson() const {
    return kOraPatientsExportFields.encode(*this);
}

}  // namespace models
