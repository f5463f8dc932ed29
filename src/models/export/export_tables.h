#pragma once

#include <QList>
#include <QString>

#include "framework/core/json/json.h"
#include "framework/core/json/json_dom_value.h"
#include "models/export/table_records.h"

namespace models {

// One device-health table of one data type. Every key is required.
struct DeviceHealthExportVO {
    qint64 type = 0;
    QString name;
    QList<TableRow> rows;

    static DeviceHealthExportVO fromJson(const framework::Json& j);
    static DeviceHealthExportVO fromDom(const framework::json::DomValue& v);
    framework::Json toJson() const;
    bool operator==(const DeviceHealthExportVO&) const = default;
};

// The device-health tables of one user.
struct DevicesHealthExportVO {
    qint64 userId = -1;
    QList<DeviceHealthExportVO> dataRows;

    static DevicesHealthExportVO fromJson(const framework::Json& j);
    static DevicesHealthExportVO fromDom(const framework::json::DomValue& v);
    framework::Json toJson() const;
    bool operator==(const DevicesHealthExportVO&) const = default;
};

// One hospital table of one record type. Every key is required.
struct OraPatientExportVO {
    qint64 type = 0;
    QString name;
    QList<TableRow> rows;

    static OraPatientExportVO fromJson(const framework::Json& j);
    static OraPatientExportVO fromDom(const framework::json::DomValue& v);
    framework::Json toJson() const;
    bool operator==(const OraPatientExportVO&) const = default;
};

// The hospital tables of one patient; "dataRows" is required, the two ids read "" when absent.
struct OraPatientsExportVO {
    QString patIndex;
    QString patIdNo;
    QList<OraPatientExportVO> dataRows;

    static OraPatientsExportVO fromJson(const framework::Json& j);
    static OraPatientsExportVO fromDom(const framework::json::DomValue& v);
    framework::Json toJson() const;
    bool operator==(const OraPatientsExportVO&) const = default;
};

}  // namespace models
