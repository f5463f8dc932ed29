#pragma once

#include <QString>
#include <optional>

#include "framework/data/sqlite/sqlite_row.h"
#include "hardware/device_config.h"
#include "hardware/entity/band_records.h"
#include "hardware/sqlite/db/health_table.h"

namespace hardware {

// What every band row adds to its record; the exporter reads recordTime and the CSV line.
struct Dwd2318BaseData {
    std::optional<qint64> id;
    std::optional<qint64> userId;
    std::optional<qint64> createTime;
};

// The band rows. fromMap throws framework::RowTypeError for a data column that is not an
// integer; `table()` describes the table, `kHeader` is the CSV header (columnStrWithId),
// `kOrder` the row order of queries and files, `kKind` the data kind naming the files.
// toCsvString gives the values in the header's order, "null" for an absent one; PPG alone
// writes its two times as local "MM/dd HH:mm" ("/" below 1).

struct Dwd2318PPG : DwdDevicePpgGreenData, Dwd2318BaseData {
    static constexpr auto kHeader =
        "id,userId,deviceId,recordTime,dataId,ppgId,allDataId,ppgData,createTime";
    static constexpr auto kOrder = "ORDER BY recordTime DESC, id ASC";
    static constexpr auto kKindName = "ppg";
    static constexpr DwdDeviceDataType kKind = DwdDeviceDataType::ppg;
    static const HealthTable& table();
    static Dwd2318PPG fromMap(const framework::SqliteRow& row);
    QString toCsvString() const;
};

struct Dwd2318EDA : DwdDeviceEdaData, Dwd2318BaseData {
    static constexpr auto kHeader =
        "id,userId,deviceId,recordTime,dataId,edaId,allDataId,edaReal0,edaImg0,edaReal1,edaImg1,"
        "resistance,createTime";
    static constexpr auto kOrder = "ORDER BY recordTime ASC, dataId ASC";
    static constexpr auto kKindName = "eda";
    static constexpr DwdDeviceDataType kKind = DwdDeviceDataType::eda;
    static const HealthTable& table();
    static Dwd2318EDA fromMap(const framework::SqliteRow& row);
    QString toCsvString() const;
};

struct Dwd2318ACC : DwdDeviceAccData, Dwd2318BaseData {
    static constexpr auto kHeader = "id,userId,deviceId,recordTime,dataId,x,y,z,createTime";
    static constexpr auto kOrder = "ORDER BY recordTime ASC, dataId ASC";
    static constexpr auto kKindName = "acc";
    static constexpr DwdDeviceDataType kKind = DwdDeviceDataType::acc;
    static const HealthTable& table();
    static Dwd2318ACC fromMap(const framework::SqliteRow& row);
    QString toCsvString() const;
};

struct Dwd2318ActivityIntensity : DwdDeviceActivityIntensityData, Dwd2318BaseData {
    static constexpr auto kHeader =
        "id,userId,deviceId,recordTime,dataId,activityIntensityData,createTime";
    static constexpr auto kOrder = "ORDER BY recordTime ASC, dataId ASC";
    static constexpr auto kKindName = "activityIntensity";
    static constexpr DwdDeviceDataType kKind = DwdDeviceDataType::activityIntensity;
    static const HealthTable& table();
    static Dwd2318ActivityIntensity fromMap(const framework::SqliteRow& row);
    QString toCsvString() const;
};

}  // namespace hardware
