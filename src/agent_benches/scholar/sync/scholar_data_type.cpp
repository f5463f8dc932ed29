#include "agent_benches/scholar/sync/scholar_data_type.h"

#include <charconv>
#include <optional>

#include "framework/core/json/value_text.h"
#include "models/download/subject_download.h"

namespace agent_benches {

namespace {

using models::SubjectDownloadVO;

// A decimal integer's digits on the stack: a key or cell takes them without a string of its own.
struct Digits {
    char text[24];
    qsizetype size;

    explicit Digits(qint64 value)
        : size(std::to_chars(text, text + sizeof text, value).ptr - text) {}
    QLatin1StringView view() const { return QLatin1StringView(text, size); }
};

QString integerCell(qint64 value) { return Digits(value).view().toString(); }
QString realCell(double value) { return framework::json::realText(value); }
QString optionalCell(const std::optional<qint64>& value) {
    return value ? integerCell(*value) : QString();
}
QString optionalRealCell(const std::optional<double>& value) {
    return value ? realCell(*value) : QString();
}

// "d" + deviceId + ":t" + recordTime + ":v" + the value's parts, built in one string.
template <class Record, class... Parts>
QString deviceKey(const Record& r, const Parts&... value) {
    QString key;
    key.reserve(48);
    key += u'd';
    key += Digits(r.deviceId).view();
    key += QLatin1StringView(":t");
    key += Digits(r.recordTime).view();
    key += QLatin1StringView(":v");
    ((key += value), ...);
    return key;
}

// A list's keys now and its rows on demand, each row built around its record's key.
template <class Record>
ScholarTypeRows lazyRows(const QStringList& columns, const QList<Record>* list,
                         QString (*keyOf)(const Record&),
                         QStringList (*rowOf)(const Record&, const QString& key)) {
    ScholarTypeRows out{columns, {}, {}};
    if (!list) return out;
    out.keys.reserve(list->size());
    for (const Record& r : *list) out.keys.append(keyOf(r));
    out.rowAt = [list, keys = out.keys, rowOf](qsizetype i) { return rowOf((*list)[i], keys[i]); };
    return out;
}
template <class Record>
ScholarTypeRows lazyRows(const QStringList& columns, const std::optional<QList<Record>>& list,
                         QString (*keyOf)(const Record&),
                         QStringList (*rowOf)(const Record&, const QString& key)) {
    return lazyRows(columns, list ? &*list : nullptr, keyOf, rowOf);
}
template <class Record>
ScholarTypeRows lazyRows(const QStringList& columns, const QList<Record>& list,
                         QString (*keyOf)(const Record&),
                         QStringList (*rowOf)(const Record&, const QString& key)) {
    return lazyRows(columns, &list, keyOf, rowOf);
}

QString quizKey(const models::UserQuiz& q) { return integerCell(q.id); }
QStringList quizRow(const models::UserQuiz& q, const QString& key) {
    return {key,
            q.title,
            integerCell(q.createTime),
            integerCell(q.dateTime),
            q.recordTime,
            q.scores,
            q.results.value_or(QString()),
            q.detail,
            integerCell(q.nodeId),
            integerCell(q.taskId),
            integerCell(q.stage),
            integerCell(q.status)};
}

QString summaryKey(const models::UserSummary& s) { return integerCell(s.id); }
QStringList summaryRow(const models::UserSummary& s, const QString& key) {
    return {key,
            s.title,
            s.text,
            s.summary,
            s.detail,
            integerCell(s.createTime),
            integerCell(s.nodeId)};
}

QString heartKey(const models::DwdDeviceStaticHeartData& r) {
    return deviceKey(r, Digits(r.onceHeartValue).view());
}
QStringList heartRow(const models::DwdDeviceStaticHeartData& r, const QString& key) {
    return {key, integerCell(r.deviceId), integerCell(r.recordTime), integerCell(r.onceHeartValue)};
}

QString sleepKey(const models::DwdDeviceSleepData& r) {
    return deviceKey(r, optionalCell(r.fallAsleepTime));
}
QStringList sleepRow(const models::DwdDeviceSleepData& r, const QString& key) {
    return {key,
            integerCell(r.deviceId),
            integerCell(r.recordTime),
            optionalCell(r.goBedTime),
            optionalCell(r.fallAsleepTime),
            optionalCell(r.wakeUpTime),
            optionalCell(r.deepSleepPartCnt),
            optionalCell(r.sleepEfficiency),
            optionalCell(r.sleepLatency),
            optionalCell(r.sleepScore),
            optionalCell(r.snoreFreq),
            optionalRealCell(r.validData)};
}

QString spo2Key(const models::DwdDeviceSpo2Data& r) {
    return deviceKey(r, Digits(r.bloodOxygen).view());
}
QStringList spo2Row(const models::DwdDeviceSpo2Data& r, const QString& key) {
    return {key, integerCell(r.deviceId), integerCell(r.recordTime), integerCell(r.bloodOxygen)};
}

QString hrvKey(const models::DwdDeviceHrvData& r) { return deviceKey(r, Digits(r.hrv).view()); }
QStringList hrvRow(const models::DwdDeviceHrvData& r, const QString& key) {
    return {key,
            integerCell(r.deviceId),
            integerCell(r.recordTime),
            integerCell(r.hrv),
            integerCell(r.vascularAging),
            integerCell(r.stress),
            integerCell(r.highBloodPressure),
            integerCell(r.lowBloodPressure),
            integerCell(r.heartRate)};
}

QString stepKey(const models::DwdDeviceDetailStepData& r) {
    return deviceKey(r, Digits(r.totalStep).view());
}
QStringList stepRow(const models::DwdDeviceDetailStepData& r, const QString& key) {
    return {key,
            integerCell(r.deviceId),
            integerCell(r.recordTime),
            integerCell(r.totalStep),
            realCell(r.calories),
            realCell(r.distance),
            r.arraySteps};
}

QString temperatureKey(const models::DwdDeviceTemperatureData& r) {
    return deviceKey(r, realCell(r.temperature));
}
QStringList temperatureRow(const models::DwdDeviceTemperatureData& r, const QString& key) {
    return {key,
            integerCell(r.deviceId),
            integerCell(r.recordTime),
            realCell(r.temperature),
            realCell(r.bodyTemperature),
            realCell(r.ambientTemperature)};
}

QString bloodPressureKey(const models::DwdDeviceBloodPressureData& r) {
    return deviceKey(r, Digits(r.systolicBP).view(), u':', Digits(r.diastolicBP).view(), u':',
                     Digits(r.bpm).view());
}
QStringList bloodPressureRow(const models::DwdDeviceBloodPressureData& r, const QString& key) {
    return {key,
            integerCell(r.deviceId),
            integerCell(r.recordTime),
            integerCell(r.systolicBP),
            integerCell(r.diastolicBP),
            integerCell(r.bpm),
            integerCell(r.flag)};
}

const QList<ScholarDataType>& scholarDataTypes() {
    static const QList<ScholarDataType> all = {
        ScholarDataType(QStringLiteral("quiz"),
                        {"record_id", "title", "create_time", "date_time", "record_time", "scores",
                         "results", "detail", "node_id", "task_id", "stage", "status"},
                        [](const QStringList& c, const SubjectDownloadVO& b) {
                            return lazyRows(c, b.quizList, quizKey, quizRow);
                        }),
        ScholarDataType(
            QStringLiteral("summary"),
            {"record_id", "title", "text", "summary", "detail", "create_time", "node_id"},
            [](const QStringList& c, const SubjectDownloadVO& b) {
                return lazyRows(c, b.summaryList, summaryKey, summaryRow);
            }),
        ScholarDataType(QStringLiteral("heart"),
                        {"record_key", "device_id", "record_time", "heart_value"},
                        [](const QStringList& c, const SubjectDownloadVO& b) {
                            return lazyRows(c, b.heartList, heartKey, heartRow);
                        }),
        ScholarDataType(
            QStringLiteral("sleep"),
            {"record_key", "device_id", "record_time", "go_bed_time", "fall_asleep_time",
             "wake_up_time", "deep_sleep_part_cnt", "sleep_efficiency", "sleep_latency",
             "sleep_score", "snore_freq", "valid_data"},
            [](const QStringList& c, const SubjectDownloadVO& b) {
                return lazyRows(c, b.sleepList, sleepKey, sleepRow);
            }),
        ScholarDataType(QStringLiteral("spo2"),
                        {"record_key", "device_id", "record_time", "blood_oxygen"},
                        [](const QStringList& c, const SubjectDownloadVO& b) {
                            return lazyRows(c, b.bloodOxygenList, spo2Key, spo2Row);
                        }),
        ScholarDataType(QStringLiteral("hrv"),
                        {"record_key", "device_id", "record_time", "hrv", "vascular_aging",
                         "stress", "high_blood_pressure", "low_blood_pressure", "heart_rate"},
                        [](const QStringList& c, const SubjectDownloadVO& b) {
                            return lazyRows(c, b.hrvList, hrvKey, hrvRow);
                        }),
        ScholarDataType(QStringLiteral("step"),
                        {"record_key", "device_id", "record_time", "total_step", "calories",
                         "distance", "array_steps"},
                        [](const QStringList& c, const SubjectDownloadVO& b) {
                            return lazyRows(c, b.stepList, stepKey, stepRow);
                        }),
        ScholarDataType(QStringLiteral("temperature"),
                        {"record_key", "device_id", "record_time", "temperature",
                         "body_temperature", "ambient_temperature"},
                        [](const QStringList& c, const SubjectDownloadVO& b) {
                            return lazyRows(c, b.temperatureList, temperatureKey, temperatureRow);
                        }),
        ScholarDataType(QStringLiteral("bloodPressure"),
                        {"record_key", "device_id", "record_time", "systolic_bp", "diastolic_bp",
                         "bpm", "flag"},
                        [](const QStringList& c, const SubjectDownloadVO& b) {
                            return lazyRows(c, b.bloodPressureList, bloodPressureKey,
                                            bloodPressureRow);
                        }),
    };
    return all;
}

}  // namespace

ScholarDataType::ScholarDataType(QString name, QStringList columns, RowsOf rowsOf)
    : _name(std::move(name)), _columns(std::move(columns)), _rowsOf(rowsOf) {}

bool ScholarDataType::named() const {
    return _name == QLatin1String("quiz") || _name == QLatin1String("summary");
}

ScholarTypeRows ScholarDataType::extract(const SubjectDownloadVO& bundle) const {
    return _rowsOf(_columns, bundle);
}

QList<QStringList> ScholarTypeRows::rows() const {
    QList<QStringList> out;
    out.reserve(size());
    for (qsizetype i = 0; i < size(); ++i) out.append(rowAt(i));
    return out;
}

const QList<ScholarDataType>& ScholarDataType::all() { return scholarDataTypes(); }
const ScholarDataType& ScholarDataType::quiz() { return scholarDataTypes()[0]; }
const ScholarDataType& ScholarDataType::summary() { return scholarDataTypes()[1]; }
const ScholarDataType& ScholarDataType::heart() { return scholarDataTypes()[2]; }
const ScholarDataType& ScholarDataType::sleep() { return scholarDataTypes()[3]; }
const ScholarDataType& ScholarDataType::spo2() { return scholarDataTypes()[4]; }
const ScholarDataType& ScholarDataType::hrv() { return scholarDataTypes()[5]; }
const ScholarDataType& ScholarDataType::step() { return scholarDataTypes()[6]; }
const ScholarDataType& ScholarDataType::temperature() { return scholarDataTypes()[7]; }
const ScholarDataType& ScholarDataType::bloodPressure() { return scholarDataTypes()[8]; }

}  // namespace agent_benches
