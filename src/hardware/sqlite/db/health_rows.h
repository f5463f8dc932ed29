#pragma once

#include <QList>
#include <optional>

#include "framework/data/sqlite/sqlite_row.h"
#include "hardware/sqlite/db/health_table.h"
#include "models/devices/dwd_device_records.h"

namespace hardware {

// The rows of the eight uploaded health tables. A row is its upload record (update false, its
// JSON that record's) plus the row id and write time. fromMap reads one result row and throws
// framework::RowTypeError for a value of another type or a NULL in a required column; `userId`
// and `reportStatus` are checked (integer or NULL) but not kept. `table()` describes the table,
// `dataValues` gives a record's data columns in the table's order for the writer.

// One blood-oxygen reading.
struct DwdBloodOxygen : models::DwdDeviceSpo2Data {
    using UploadRecord = models::DwdDeviceSpo2Data;
    std::optional<qint64> id;
    std::optional<qint64> createTime;

    static const HealthTable& table();
    static DwdBloodOxygen fromMap(const framework::SqliteRow& row);
    static QList<SqlValue> dataValues(const UploadRecord& record);
};

// One single heart-rate measurement.
struct DwdStaticHRData : models::DwdDeviceStaticHeartData {
    using UploadRecord = models::DwdDeviceStaticHeartData;
    std::optional<qint64> id;
    std::optional<qint64> createTime;

    static const HealthTable& table();
    static DwdStaticHRData fromMap(const framework::SqliteRow& row);
    static QList<SqlValue> dataValues(const UploadRecord& record);
};

// One HRV test.
struct DwdHrvData : models::DwdDeviceHrvData {
    using UploadRecord = models::DwdDeviceHrvData;
    std::optional<qint64> id;
    std::optional<qint64> createTime;

    static const HealthTable& table();
    static DwdHrvData fromMap(const framework::SqliteRow& row);
    static QList<SqlValue> dataValues(const UploadRecord& record);
};

// One skin-temperature record.
struct DwdTemperatureData : models::DwdDeviceTemperatureData {
    using UploadRecord = models::DwdDeviceTemperatureData;
    std::optional<qint64> id;
    std::optional<qint64> createTime;

    static const HealthTable& table();
    static DwdTemperatureData fromMap(const framework::SqliteRow& row);
    static QList<SqlValue> dataValues(const UploadRecord& record);
};

// One step-detail interval.
struct DwdDetailStepData : models::DwdDeviceDetailStepData {
    using UploadRecord = models::DwdDeviceDetailStepData;
    std::optional<qint64> id;
    std::optional<qint64> createTime;

    static const HealthTable& table();
    static DwdDetailStepData fromMap(const framework::SqliteRow& row);
    static QList<SqlValue> dataValues(const UploadRecord& record);
};

// One sleep record.
struct DwdSleepData : models::DwdDeviceSleepData {
    using UploadRecord = models::DwdDeviceSleepData;
    std::optional<qint64> id;
    std::optional<qint64> createTime;

    static const HealthTable& table();
    static DwdSleepData fromMap(const framework::SqliteRow& row);
    static QList<SqlValue> dataValues(const UploadRecord& record);
};

// One day's activity totals.
struct DwdTotalStepData : models::DwdDeviceTotalStepData {
    using UploadRecord = models::DwdDeviceTotalStepData;
    std::optional<qint64> id;
    std::optional<qint64> createTime;

    static const HealthTable& table();
    static DwdTotalStepData fromMap(const framework::SqliteRow& row);
    static QList<SqlValue> dataValues(const UploadRecord& record);
};

// One continuous heart-rate record.
struct DwdDynamicHRData : models::DwdDeviceDynamicHeartData {
    using UploadRecord = models::DwdDeviceDynamicHeartData;
    std::optional<qint64> id;
    std::optional<qint64> createTime;

    static const HealthTable& table();
    static DwdDynamicHRData fromMap(const framework::SqliteRow& row);
    static QList<SqlValue> dataValues(const UploadRecord& record);
};

// The blood-pressure table: created, never read or written.
const HealthTable& bloodPressureTable();

}  // namespace hardware
