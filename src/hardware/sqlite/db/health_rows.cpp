#include "hardware/sqlite/db/health_rows.h"

#include <SQLiteCpp/Statement.h>

#include "hardware/hardware_logging.h"

namespace hardware {

namespace row = framework::row;
using framework::SqliteRow;

namespace {

// userId and reportStatus are not kept, but a value of another type still fails the read.
template <class Row>
Row withShared(Row r, const SqliteRow& map) {
    r.update = false;
    r.id = row::optInt(map, QStringLiteral("id"));
    r.createTime = row::optInt(map, QStringLiteral("createTime"));
    row::optInt(map, QStringLiteral("userId"));
    if (map.contains(QStringLiteral("reportStatus"))) {
        row::optInt(map, QStringLiteral("reportStatus"));
    }
    return r;
}

template <class Row>
Row keyed(const SqliteRow& map) {
    Row r;
    r.deviceId = row::reqInt(map, QStringLiteral("deviceId"));
    r.recordTime = row::reqInt(map, QStringLiteral("recordTime"));
    return r;
}

SqlValue opt(const std::optional<qint64>& v) { return v ? SqlValue(*v) : SqlValue(); }
SqlValue opt(const std::optional<double>& v) { return v ? SqlValue(*v) : SqlValue(); }

qint64 countRows(SQLite::Database& db, const char* sql) {
    SQLite::Statement statement(db, sql);
    return statement.executeStep() ? statement.getColumn(0).getInt64() : -1;
}

// The one-time copy of the older temperature table into an empty new one; the copied rows
// count as not uploaded.
void fillOldTemperatureData(SQLite::Database& db) {
    if (countRows(db, "SELECT COUNT(1) FROM dwd_temperature_record_v3") != 0) return;
    if (countRows(db,
                  "select count(1) from sqlite_master where type = 'table' and name = "
                  "'dwd_temperature_record_v2' limit 1") <= 0) {
        return;
    }
    db.exec(
        "INSERT INTO dwd_temperature_record_v3 (userId, deviceId, temperature, recordTime, "
        "createTime) SELECT userId, deviceId, temperature, recordTime, createTime FROM "
        "dwd_temperature_record_v2");
    qCDebug(lcHardwareDb).noquote()
        << QStringLiteral("插入dwd_temperature_record_v3 ---> %1条数据")
               .arg(countRows(db, "SELECT COUNT(1) FROM dwd_temperature_record_v3"));
}

}  // namespace

const HealthTable& DwdBloodOxygen::table() {
    static const HealthTable t{
        "dwd_blood_oxygen_v2",
        "create table if not exists dwd_blood_oxygen_v2 (id INTEGER PRIMARY KEY AUTOINCREMENT, "
        "userId INTEGER NOT NULL, deviceId INTEGER NOT NULL, bloodOxygen INTEGER NOT NULL, "
        "recordTime INTEGER NOT NULL, createTime INTEGER NOT NULL, reportStatus INTEGER NOT "
        "NULL DEFAULT 0, UNIQUE (userId, deviceId, recordTime))",
        {QStringLiteral("bloodOxygen")}};
    return t;
}

DwdBloodOxygen DwdBloodOxygen::fromMap(const SqliteRow& map) {
    auto r = keyed<DwdBloodOxygen>(map);
    r.bloodOxygen = row::reqInt(map, QStringLiteral("bloodOxygen"));
    return withShared(std::move(r), map);
}

QList<SqlValue> DwdBloodOxygen::dataValues(const UploadRecord& r) { return {r.bloodOxygen}; }

const HealthTable& DwdStaticHRData::table() {
    static const HealthTable t{
        "dwd_static_heart_rate_v2",
        "create table if not exists dwd_static_heart_rate_v2 (id INTEGER PRIMARY KEY "
        "AUTOINCREMENT, userId INTEGER NOT NULL, deviceId INTEGER NOT NULL, recordTime INTEGER "
        "NOT NULL, onceHeartValue INTEGER NOT NULL, createTime INTEGER NOT NULL, reportStatus "
        "INTEGER NOT NULL DEFAULT 0, UNIQUE (userId, deviceId, recordTime))",
        {QStringLiteral("onceHeartValue")}};
    return t;
}

DwdStaticHRData DwdStaticHRData::fromMap(const SqliteRow& map) {
    auto r = keyed<DwdStaticHRData>(map);
    r.onceHeartValue = row::reqInt(map, QStringLiteral("onceHeartValue"));
    return withShared(std::move(r), map);
}

QList<SqlValue> DwdStaticHRData::dataValues(const UploadRecord& r) { return {r.onceHeartValue}; }

const HealthTable& DwdHrvData::table() {
    static const HealthTable t{
        "dwd_hrv_data_v2",
        "create table if not exists dwd_hrv_data_v2 (id INTEGER PRIMARY KEY AUTOINCREMENT, "
        "userId INTEGER NOT NULL, deviceId INTEGER NOT NULL, recordTime INTEGER NOT NULL, hrv "
        "INTEGER NOT NULL, vascularAging INTEGER NOT NULL, stress INTEGER NOT NULL, "
        "highBloodPressure INTEGER NOT NULL, lowBloodPressure INTEGER NOT NULL, heartRate "
        "INTEGER NOT NULL, createTime INTEGER NOT NULL, reportStatus INTEGER NOT NULL DEFAULT "
        "0, UNIQUE (userId, deviceId, recordTime))",
        {QStringLiteral("hrv"), QStringLiteral("vascularAging"), QStringLiteral("stress"),
         QStringLiteral("highBloodPressure"), QStringLiteral("lowBloodPressure"),
         QStringLiteral("heartRate")}};
    return t;
}

DwdHrvData DwdHrvData::fromMap(const SqliteRow& map) {
    auto r = keyed<DwdHrvData>(map);
    r.hrv = row::reqInt(map, QStringLiteral("hrv"));
    r.vascularAging = row::reqInt(map, QStringLiteral("vascularAging"));
    r.stress = row::reqInt(map, QStringLiteral("stress"));
    r.highBloodPressure = row::reqInt(map, QStringLiteral("highBloodPressure"));
    r.lowBloodPressure = row::reqInt(map, QStringLiteral("lowBloodPressure"));
    r.heartRate = row::reqInt(map, QStringLiteral("heartRate"));
    return withShared(std::move(r), map);
}

QList<SqlValue> DwdHrvData::dataValues(const UploadRecord& r) {
    return {r.hrv, r.vascularAging, r.stress, r.highBloodPressure, r.lowBloodPressure, r.heartRate};
}

const HealthTable& DwdTemperatureData::table() {
    static const HealthTable t{
        "dwd_temperature_record_v3",
        "create table if not exists dwd_temperature_record_v3 (id INTEGER PRIMARY KEY "
        "AUTOINCREMENT, userId INTEGER NOT NULL, deviceId INTEGER NOT NULL, temperature REAL "
        "NOT NULL DEFAULT 0, bodyTemperature REAL NOT NULL DEFAULT 0, ambientTemperature REAL "
        "NOT NULL DEFAULT 0, recordTime INTEGER NOT NULL, createTime INTEGER NOT NULL, "
        "reportStatus INTEGER NOT NULL DEFAULT 0, UNIQUE (userId, deviceId, recordTime))",
        {QStringLiteral("temperature"), QStringLiteral("bodyTemperature"),
         QStringLiteral("ambientTemperature")},
        &fillOldTemperatureData};
    return t;
}

DwdTemperatureData DwdTemperatureData::fromMap(const SqliteRow& map) {
    auto r = keyed<DwdTemperatureData>(map);
    r.temperature = row::reqReal(map, QStringLiteral("temperature"));
    r.bodyTemperature = row::reqReal(map, QStringLiteral("bodyTemperature"));
    r.ambientTemperature = row::reqReal(map, QStringLiteral("ambientTemperature"));
    return withShared(std::move(r), map);
}

QList<SqlValue> DwdTemperatureData::dataValues(const UploadRecord& r) {
    return {r.temperature, r.bodyTemperature, r.ambientTemperature};
}

const HealthTable& DwdDetailStepData::table() {
    static const HealthTable t{
        "dwd_detail_step_record_v2",
        "create table if not exists dwd_detail_step_record_v2 (id INTEGER PRIMARY KEY "
        "AUTOINCREMENT, userId INTEGER NOT NULL, deviceId INTEGER NOT NULL, recordTime INTEGER "
        "NOT NULL, totalStep INTEGER NOT NULL, calories REAL NOT NULL, distance REAL NOT NULL, "
        "arraySteps TEXT NOT NULL, createTime INTEGER NOT NULL, reportStatus INTEGER NOT NULL "
        "DEFAULT 0, UNIQUE (userId, deviceId, recordTime))",
        {QStringLiteral("totalStep"), QStringLiteral("calories"), QStringLiteral("distance"),
         QStringLiteral("arraySteps")}};
    return t;
}

DwdDetailStepData DwdDetailStepData::fromMap(const SqliteRow& map) {
    auto r = keyed<DwdDetailStepData>(map);
    r.totalStep = row::reqInt(map, QStringLiteral("totalStep"));
    r.calories = row::reqReal(map, QStringLiteral("calories"));
    r.distance = row::reqReal(map, QStringLiteral("distance"));
    r.arraySteps = row::reqText(map, QStringLiteral("arraySteps"));
    return withShared(std::move(r), map);
}

QList<SqlValue> DwdDetailStepData::dataValues(const UploadRecord& r) {
    return {r.totalStep, r.calories, r.distance, r.arraySteps};
}

const HealthTable& DwdSleepData::table() {
    static const HealthTable t{
        "dwd_sleep_record_v3",
        "create table if not exists dwd_sleep_record_v3 (id INTEGER PRIMARY KEY AUTOINCREMENT, "
        "userId INTEGER NOT NULL, deviceId INTEGER NOT NULL, recordTime INTEGER NOT NULL, "
        "arraySleepQuality TEXT NOT NULL, sleepUnitLength INTEGER NOT NULL, createTime INTEGER "
        "NOT NULL, reportStatus INTEGER NOT NULL DEFAULT 0, goBedTime INTEGER, fallAsleepTime "
        "INTEGER, wakeUpTime INTEGER, deepSleepPartCnt INTEGER, sleepEfficiency INTEGER, "
        "sleepLatency INTEGER, sleepScore INTEGER, sleepScoreOrign INTEGER, snoreFreq INTEGER, "
        "validData REAL, UNIQUE (userId, deviceId, recordTime))",
        {QStringLiteral("arraySleepQuality"), QStringLiteral("sleepUnitLength"),
         QStringLiteral("goBedTime"), QStringLiteral("fallAsleepTime"),
         QStringLiteral("wakeUpTime"), QStringLiteral("deepSleepPartCnt"),
         QStringLiteral("sleepEfficiency"), QStringLiteral("sleepLatency"),
         QStringLiteral("sleepScore"), QStringLiteral("sleepScoreOrign"),
         QStringLiteral("snoreFreq"), QStringLiteral("validData")}};
    return t;
}

DwdSleepData DwdSleepData::fromMap(const SqliteRow& map) {
    auto r = keyed<DwdSleepData>(map);
    r.arraySleepQuality = row::reqText(map, QStringLiteral("arraySleepQuality"));
    r.sleepUnitLength = row::reqInt(map, QStringLiteral("sleepUnitLength"));
    r.goBedTime = row::optInt(map, QStringLiteral("goBedTime"));
    r.fallAsleepTime = row::optInt(map, QStringLiteral("fallAsleepTime"));
    r.wakeUpTime = row::optInt(map, QStringLiteral("wakeUpTime"));
    r.deepSleepPartCnt = row::optInt(map, QStringLiteral("deepSleepPartCnt"));
    r.sleepEfficiency = row::optInt(map, QStringLiteral("sleepEfficiency"));
    r.sleepLatency = row::optInt(map, QStringLiteral("sleepLatency"));
    r.sleepScore = row::optInt(map, QStringLiteral("sleepScore"));
    r.sleepScoreOrign = row::optInt(map, QStringLiteral("sleepScoreOrign"));
    r.snoreFreq = row::optInt(map, QStringLiteral("snoreFreq"));
    r.validData = row::optReal(map, QStringLiteral("validData"));
    return withShared(std::move(r), map);
}

QList<SqlValue> DwdSleepData::dataValues(const UploadRecord& r) {
    return {r.arraySleepQuality,    r.sleepUnitLength,   opt(r.goBedTime),
            opt(r.fallAsleepTime),  opt(r.wakeUpTime),   opt(r.deepSleepPartCnt),
            opt(r.sleepEfficiency), opt(r.sleepLatency), opt(r.sleepScore),
            opt(r.sleepScoreOrign), opt(r.snoreFreq),    opt(r.validData)};
}

const HealthTable& DwdTotalStepData::table() {
    static const HealthTable t{
        "dwd_total_step_record_v2",
        "create table if not exists dwd_total_step_record_v2 (id INTEGER PRIMARY KEY "
        "AUTOINCREMENT, userId INTEGER NOT NULL, deviceId INTEGER NOT NULL, recordTime INTEGER "
        "NOT NULL, totalStep INTEGER NOT NULL, calories REAL NOT NULL, distance REAL NOT NULL, "
        "goal INTEGER NOT NULL, exerciseTime INTEGER NOT NULL, createTime INTEGER NOT NULL, "
        "reportStatus INTEGER NOT NULL DEFAULT 0, UNIQUE (userId, deviceId, recordTime))",
        {QStringLiteral("totalStep"), QStringLiteral("calories"), QStringLiteral("distance"),
         QStringLiteral("goal"), QStringLiteral("exerciseTime")}};
    return t;
}

DwdTotalStepData DwdTotalStepData::fromMap(const SqliteRow& map) {
    auto r = keyed<DwdTotalStepData>(map);
    r.totalStep = row::reqInt(map, QStringLiteral("totalStep"));
    r.calories = row::reqReal(map, QStringLiteral("calories"));
    r.distance = row::reqReal(map, QStringLiteral("distance"));
    r.goal = row::reqInt(map, QStringLiteral("goal"));
    r.exerciseTime = row::reqInt(map, QStringLiteral("exerciseTime"));
    return withShared(std::move(r), map);
}

QList<SqlValue> DwdTotalStepData::dataValues(const UploadRecord& r) {
    return {r.totalStep, r.calories, r.distance, r.goal, r.exerciseTime};
}

const HealthTable& DwdDynamicHRData::table() {
    static const HealthTable t{
        "dwd_dynamic_heart_rate_v2",
        "create table if not exists dwd_dynamic_heart_rate_v2 (id INTEGER PRIMARY KEY "
        "AUTOINCREMENT, userId INTEGER NOT NULL, deviceId INTEGER NOT NULL, recordTime INTEGER "
        "NOT NULL, arrayDynamicHR TEXT NOT NULL, createTime INTEGER NOT NULL, reportStatus "
        "INTEGER NOT NULL DEFAULT 0, UNIQUE (userId, deviceId, recordTime))",
        {QStringLiteral("arrayDynamicHR")}};
    return t;
}

DwdDynamicHRData DwdDynamicHRData::fromMap(const SqliteRow& map) {
    auto r = keyed<DwdDynamicHRData>(map);
    r.arrayDynamicHR = row::reqText(map, QStringLiteral("arrayDynamicHR"));
    return withShared(std::move(r), map);
}

QList<SqlValue> DwdDynamicHRData::dataValues(const UploadRecord& r) { return {r.arrayDynamicHR}; }

const HealthTable& bloodPressureTable() {
    static const HealthTable t{
        "dwd_blood_pressure_v2",
        "create table if not exists dwd_blood_pressure_v2 (id INTEGER PRIMARY KEY "
        "AUTOINCREMENT, userId INTEGER NOT NULL, deviceId INTEGER NOT NULL, systolicBP INTEGER "
        "NOT NULL, diastolicBP INTEGER NOT NULL, bpm INTEGER NOT NULL, flag INTEGER NOT NULL, "
        "recordTime INTEGER NOT NULL, createTime INTEGER NOT NULL, reportStatus INTEGER NOT "
        "NULL DEFAULT 0, UNIQUE (userId, deviceId, recordTime))",
        {QStringLiteral("systolicBP"), QStringLiteral("diastolicBP"), QStringLiteral("bpm"),
         QStringLiteral("flag")}};
    return t;
}

}  // namespace hardware
