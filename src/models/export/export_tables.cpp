#include "models/export/export_tables.h"

#include "framework/core/json/json_fields_dom.h"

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
DeviceHealthExportVO DeviceHealthExportVO::fromDom(const json::DomValue& v) {
    return kDeviceHealthExportFields.decodeDom(v);
}
framework::Json DeviceHealthExportVO::toJson() const {
    return kDeviceHealthExportFields.encode(*this);
}

DevicesHealthExportVO DevicesHealthExportVO::fromJson(const framework::Json& j) {
    return kDevicesHealthExportFields.decode(j);
}
DevicesHealthExportVO DevicesHealthExportVO::fromDom(const json::DomValue& v) {
    return kDevicesHealthExportFields.decodeDom(v);
}
framework::Json DevicesHealthExportVO::toJson() const {
    return kDevicesHealthExportFields.encode(*this);
}

OraPatientExportVO OraPatientExportVO::fromJson(const framework::Json& j) {
    return kOraPatientExportFields.decode(j);
}
OraPatientExportVO OraPatientExportVO::fromDom(const json::DomValue& v) {
    return kOraPatientExportFields.decodeDom(v);
}
framework::Json OraPatientExportVO::toJson() const { return kOraPatientExportFields.encode(*this); }

OraPatientsExportVO OraPatientsExportVO::fromJson(const framework::Json& j) {
    return kOraPatientsExportFields.decode(j);
}
OraPatientsExportVO OraPatientsExportVO::fromDom(const json::DomValue& v) {
    return kOraPatientsExportFields.decodeDom(v);
}
framework::Json OraPatientsExportVO::toJson() const {
    return kOraPatientsExportFields.encode(*this);
}

}  // namespace models
