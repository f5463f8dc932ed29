#include "hardware/sqlite/db/band_rows.h"

#include <QDateTime>
#include <QStringList>
#include <QTime>

#include "framework/utils/date_utils.h"

namespace hardware {

namespace row = framework::row;
using framework::SqliteRow;

namespace {

QString num(const std::optional<qint64>& v) {
    return v ? QString::number(*v) : QStringLiteral("null");
}

template <class Row>
Row keyedBandRow(const SqliteRow& map) {
    Row r;
    r.deviceId = row::reqInt(map, QStringLiteral("deviceId"));
    r.recordTime = row::reqInt(map, QStringLiteral("recordTime"));
    r.dataId = row::reqInt(map, QStringLiteral("dataId"));
    r.update = false;
    r.id = row::optInt(map, QStringLiteral("id"));
    r.userId = row::optInt(map, QStringLiteral("userId"));
    r.createTime = row::optInt(map, QStringLiteral("createTime"));
    if (map.contains(QStringLiteral("reportStatus"))) {
        row::optInt(map, QStringLiteral("reportStatus"));
    }
    return r;
}

QString ppgTime(qint64 ms) {
    return framework::formatTime(ms, QStringLiteral("/"), QStringLiteral("MM/dd HH:mm"));
}

// A file holds hundreds of rows per minute, so the text of the last minute is kept; a minute
// is kept only when its first and last millisecond read the same (no offset change inside).
class PpgMinuteText {
public:
    QString of(qint64 ms) {
        if (ms >= 1 && ms >= _from && ms < _to) return _text;
        _text = ppgTime(ms);
        _from = _to = 0;
        if (ms < 1) return _text;
        const QTime clock = QDateTime::fromMSecsSinceEpoch(ms).time();
        const qint64 from = ms - clock.second() * 1000 - clock.msec();
        if (from >= 1 && ppgTime(from) == _text && ppgTime(from + 59'999) == _text) {
            _from = from;
            _to = from + 60'000;
        }
        return _text;
    }

private:
    qint64 _from = 0;
    qint64 _to = 0;
    QString _text;
};

}  // namespace

const HealthTable& Dwd2318PPG::table() {
    static const HealthTable t{
        "dwd_2318_ppg_v1",
        "create table if not exists dwd_2318_ppg_v1 (id INTEGER PRIMARY KEY AUTOINCREMENT, "
        "userId INTEGER NOT NULL, deviceId INTEGER NOT NULL, dataId INTEGER NOT NULL, ppgId "
        "INTEGER NOT NULL, allDataId INTEGER NOT NULL, ppgData INTEGER NOT NULL, recordTime "
        "INTEGER NOT NULL, createTime INTEGER NOT NULL, reportStatus INTEGER NOT NULL DEFAULT 0)",
        {}};
    return t;
}

Dwd2318PPG Dwd2318PPG::fromMap(const SqliteRow& map) {
    auto r = keyedBandRow<Dwd2318PPG>(map);
    r.ppgId = row::reqInt(map, QStringLiteral("ppgId"));
    r.allDataId = row::reqInt(map, QStringLiteral("allDataId"));
    r.ppgData = row::reqInt(map, QStringLiteral("ppgData"));
    return r;
}

QString Dwd2318PPG::toCsvString() const {
    // Export runs on the health worker alone; one cache per time column, as they differ.
    thread_local PpgMinuteText recordTimes;
    thread_local PpgMinuteText createTimes;
    return QStringList{num(id),
                       num(userId),
                       QString::number(deviceId),
                       recordTimes.of(recordTime),
                       QString::number(dataId),
                       QString::number(ppgId),
                       QString::number(allDataId),
                       QString::number(ppgData),
                       createTimes.of(createTime.value_or(0))}
        .join(u',');
}

const HealthTable& Dwd2318EDA::table() {
    static const HealthTable t{
        "dwd_2318_eda_v1",
        "create table if not exists dwd_2318_eda_v1 (id INTEGER PRIMARY KEY AUTOINCREMENT, "
        "userId INTEGER NOT NULL, deviceId INTEGER NOT NULL, dataId INTEGER NOT NULL, edaId "
        "INTEGER NOT NULL, allDataId INTEGER NOT NULL, edaReal0 INTEGER NOT NULL, edaImg0 "
        "INTEGER NOT NULL, edaReal1 INTEGER NOT NULL, edaImg1 INTEGER NOT NULL, resistance "
        "INTEGER NOT NULL, recordTime INTEGER NOT NULL, createTime INTEGER NOT NULL, "
        "reportStatus INTEGER NOT NULL DEFAULT 0)",
        {}};
    return t;
}

Dwd2318EDA Dwd2318EDA::fromMap(const SqliteRow& map) {
    auto r = keyedBandRow<Dwd2318EDA>(map);
    r.edaId = row::reqInt(map, QStringLiteral("edaId"));
    r.allDataId = row::reqInt(map, QStringLiteral("allDataId"));
    r.edaReal0 = row::reqInt(map, QStringLiteral("edaReal0"));
    r.edaImg0 = row::reqInt(map, QStringLiteral("edaImg0"));
    r.edaReal1 = row::reqInt(map, QStringLiteral("edaReal1"));
    r.edaImg1 = row::reqInt(map, QStringLiteral("edaImg1"));
    r.resistance = row::reqInt(map, QStringLiteral("resistance"));
    return r;
}

QString Dwd2318EDA::toCsvString() const {
    return QStringList{num(id),
                       num(userId),
                       QString::number(deviceId),
                       QString::number(recordTime),
                       QString::number(dataId),
                       QString::number(edaId),
                       QString::number(allDataId),
                       QString::number(edaReal0),
                       QString::number(edaImg0),
                       QString::number(edaReal1),
                       QString::number(edaImg1),
                       QString::number(resistance),
                       num(createTime)}
        .join(u',');
}

const HealthTable& Dwd2318ACC::table() {
    static const HealthTable t{
        "dwd_2318_acc_v1",
        "create table if not exists dwd_2318_acc_v1 (id INTEGER PRIMARY KEY AUTOINCREMENT, "
        "userId INTEGER NOT NULL, deviceId INTEGER NOT NULL, dataId INTEGER NOT NULL, x INTEGER "
        "NOT NULL, y INTEGER NOT NULL, z INTEGER NOT NULL, recordTime INTEGER NOT NULL, "
        "createTime INTEGER NOT NULL, reportStatus INTEGER NULL DEFAULT 0)",
        {}};
    return t;
}

Dwd2318ACC Dwd2318ACC::fromMap(const SqliteRow& map) {
    auto r = keyedBandRow<Dwd2318ACC>(map);
    r.x = row::reqInt(map, QStringLiteral("x"));
    r.y = row::reqInt(map, QStringLiteral("y"));
    r.z = row::reqInt(map, QStringLiteral("z"));
    return r;
}

QString Dwd2318ACC::toCsvString() const {
    return QStringList{num(id),
                       num(userId),
                       QString::number(deviceId),
                       QString::number(recordTime),
                       QString::number(dataId),
                       QString::number(x),
                       QString::number(y),
                       QString::number(z),
                       num(createTime)}
        .join(u',');
}

const HealthTable& Dwd2318ActivityIntensity::table() {
    static const HealthTable t{
        "dwd_2318_activity_intensity_v1",
        "create table if not exists dwd_2318_activity_intensity_v1 (id INTEGER PRIMARY KEY "
        "AUTOINCREMENT, userId INTEGER NOT NULL, deviceId INTEGER NOT NULL, dataId INTEGER NOT "
        "NULL, activityIntensityData INTEGER NOT NULL, recordTime INTEGER NOT NULL, createTime "
        "INTEGER NOT NULL, reportStatus INTEGER NULL DEFAULT 0)",
        {}};
    return t;
}

Dwd2318ActivityIntensity Dwd2318ActivityIntensity::fromMap(const SqliteRow& map) {
    auto r = keyedBandRow<Dwd2318ActivityIntensity>(map);
    r.activityIntensityData = row::reqInt(map, QStringLiteral("activityIntensityData"));
    return r;
}

QString Dwd2318ActivityIntensity::toCsvString() const {
    return QStringList{num(id),
                       num(userId),
                       QString::number(deviceId),
                       QString::number(recordTime),
                       QString::number(dataId),
                       QString::number(activityIntensityData),
                       num(createTime)}
        .join(u',');
}

}  // namespace hardware
