// The time table of merged wearable data. A month holds some 45,000 minutes: rows are keyed by
// their integer local minute and each row's text is written once, by hand, because formatting
// through QDateTime costs twenty to forty times more.

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <algorithm>
#include <limits>
#include <utility>
#include <vector>

#include "framework/models/user/user_data.h"
#include "framework/utils/date_utils.h"
#include "models/devices/dwd_device_records.h"
#include "models/research/merged_results.h"

namespace models {

namespace {

constexpr qint64 kMinuteMs = 60'000;
constexpr qint64 kZoneBlockMs = 15 * kMinuteMs;  // zones change offset on quarter hours only
constexpr qint64 kFillerStepMs = 300'000;
constexpr qint64 kFillerMarginMs = 30'000'000;
constexpr qint64 kNoTimeKey = std::numeric_limits<qint64>::min();

qint64 floorDiv(qint64 a, qint64 b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

// Local minutes of epoch times, with the zone offset of the last quarter hour kept.
class LocalMinutes {
public:
    // The local minute number of `t`, or kNoTimeKey below 1; equal exactly when the local
    // "yyyy-MM-dd HH:mm" texts are equal.
    qint64 key(qint64 t) {
        if (t < 1) return kNoTimeKey;
        const qint64 block = floorDiv(t, kZoneBlockMs);
        if (block != _block) {
            _block = block;
            _offsetMs = qint64(QDateTime::fromMSecsSinceEpoch(block * kZoneBlockMs, Qt::LocalTime)
                                   .offsetFromUtc()) *
                        1000;
        }
        return floorDiv(t + _offsetMs, kMinuteMs);
    }

    static QString text(qint64 key, qint64 t) {
        if (key == kNoTimeKey) return QStringLiteral("/");
        const qint64 days = floorDiv(key, 24 * 60);
        const qint64 minuteOfDay = key - days * 24 * 60;
        const QDate date = QDate(1970, 1, 1).addDays(days);
        if (date.year() < 1000 || date.year() > 9999) return framework::formatTime(t);
        QString out(16, Qt::Uninitialized);
        QChar* c = out.data();
        auto digits = [&c](int value, int width) {
            for (int i = width - 1; i >= 0; --i, value /= 10) c[i] = QChar(u'0' + value % 10);
            c += width;
        };
        digits(date.year(), 4);
        *c++ = u'-';
        digits(date.month(), 2);
        *c++ = u'-';
        digits(date.day(), 2);
        *c++ = u' ';
        digits(int(minuteOfDay / 60), 2);
        *c++ = u':';
        digits(int(minuteOfDay % 60), 2);
        return out;
    }

private:
    qint64 _block = std::numeric_limits<qint64>::min();
    qint64 _offsetMs = 0;
};

class TableBuilder {
public:
    TableBuilder(qint64 start, qint64 end) : _minTime(end), _maxTime(start) {}

    // The row of the minute of `t`, created with `t` as its time when new. A time below 1 (a
    // record without a time) gets the row "/" but leaves the bounds alone, so the filler does not
    // walk from 1970.
    UserMergeTableRow& rowAt(qint64 t) {
        if (t >= 1) {
            _minTime = std::min(_minTime, t);
            _maxTime = std::max(_maxTime, t);
        }
        return rowFor(_minutes.key(t), t);
    }

    void addFiller() {
        for (qint64 t = _minTime - kFillerMarginMs; t < _maxTime + kFillerMarginMs;
             t += kFillerStepMs) {
            rowFor(_minutes.key(t), t);
        }
    }

    void reserve(qsizetype rows) {
        _rows.reserve(rows);
        _indexByKey.reserve(rows);
    }

    // Rows are large: sort their times with their positions, then move each row once.
    QList<UserMergeTableRow> take() {
        std::vector<std::pair<qint64, qsizetype>> order;
        order.reserve(size_t(_rows.size()));
        for (qsizetype i = 0; i < _rows.size(); ++i) order.emplace_back(_rows[i].recordTime, i);
        std::sort(order.begin(), order.end());
        QList<UserMergeTableRow> sorted;
        sorted.reserve(_rows.size());
        for (const auto& [time, index] : order) sorted.append(std::move(_rows[index]));
        return sorted;
    }

private:
    UserMergeTableRow& rowFor(qint64 key, qint64 t) {
        const auto found = _indexByKey.constFind(key);
        if (found != _indexByKey.cend()) return _rows[*found];
        _indexByKey.insert(key, _rows.size());
        UserMergeTableRow& row = _rows.emplaceBack();
        row.datetime = LocalMinutes::text(key, t);
        row.recordTime = t;
        return row;
    }

    LocalMinutes _minutes;
    qint64 _minTime;
    qint64 _maxTime;
    QHash<qint64, qsizetype> _indexByKey;
    QList<UserMergeTableRow> _rows;
};

template <class Record, class Column>
void place(TableBuilder& table, const std::optional<QList<Record>>& records, Column column) {
    if (!records) return;
    for (const Record& record : *records) table.rowAt(record.recordTime).*column = record;
}

}  // namespace

QList<UserMergeTableRow> DeviceMergeDetailData::generateTableData(
    qint64 start, qint64 end,
    const QList<std::shared_ptr<const framework::UserData>>& extra) const {
    TableBuilder table(start, end);
    const auto sizeOf = [](const auto& list) { return list ? list->size() : 0; };
    table.reserve(sizeOf(hrvList) + sizeOf(heartRateList) + sizeOf(spo2List) +
                  sizeOf(stepDetailList) + sizeOf(bpList) + sizeOf(temperatureList) + 256);
    place(table, hrvList, &UserMergeTableRow::hrvData);
    place(table, heartRateList, &UserMergeTableRow::staticHeartData);
    place(table, spo2List, &UserMergeTableRow::spo2data);
    if (sleepList) {
        for (const DwdDeviceSleepData& sleep : *sleepList) {
            table.rowAt(sleep.recordTime).sleepData = sleep;
            for (const DwdDeviceSleepDataItem& point : sleep.perMinutesQualityWithTime()) {
                table.rowAt(point.recordTime).sleepQualityData = point;
            }
        }
    }
    place(table, stepDetailList, &UserMergeTableRow::detailStepData);
    place(table, bpList, &UserMergeTableRow::bloodPressureData);
    place(table, temperatureList, &UserMergeTableRow::temperatureData);
    for (const std::shared_ptr<const framework::UserData>& entry : extra) {
        if (entry) table.rowAt(entry->createTime);
    }
    table.addFiller();
    return table.take();
}

}  // namespace models
