// The time table of merged wearable data. A month holds some 45,000 minutes: rows are keyed by
// their integer local minute and each row's text is written once, by hand, because formatting
// through QDateTime costs twenty to forty times more.

#include <QDebug>
#include <QHash>
#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "framework/core/json/format_error.h"
#include "framework/models/user/user_data.h"
#include "models/devices/dwd_device_records.h"
#include "models/local_minutes.h"
#include "models/research/merged_results.h"

namespace models {

namespace {

constexpr qint64 kMinuteMs = 60'000;
constexpr qint64 kFillerStepMs = 300'000;
constexpr qint64 kFillerMarginMs = 30'000'000;
constexpr qint64 kNoTimeKey = LocalMinutes::kNoTime;
constexpr qint64 kMaxFlatMinutes = 400 * 24 * 60;  // 2.3 MB of row positions

class TableBuilder {
public:
    TableBuilder(qint64 start, qint64 end) : _minTime(end), _maxTime(start) {
        // Row positions of the asked period (with the filler margin and a day for zone offsets
        // around it) sit in a flat array, which a month of minutes looks up several times faster
        // than a hash; minutes outside it, or a period too long for it, go to the hash.
        const qint64 margin = kFillerMarginMs / kMinuteMs + 24 * 60;
        if (start >= 1 && end >= start &&
            (end - start) / kMinuteMs + 2 * margin <= kMaxFlatMinutes) {
            _flatFirst = _minutes.key(start) - margin;
            _flat.assign(size_t((end - start) / kMinuteMs + 2 * margin + 1), -1);
        }
    }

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
        if (_flat.empty()) _indexByKey.reserve(rows);
    }

    // Rows are large: sort their times with their positions, then move each row once, in place
    // along the permutation's cycles (a second list of a month of rows costs as much again).
    QList<UserMergeTableRow> take() {
        std::vector<std::pair<qint64, qsizetype>> order;
        order.reserve(size_t(_rows.size()));
        for (qsizetype i = 0; i < _rows.size(); ++i) order.emplace_back(_rows[i].recordTime, i);
        std::sort(order.begin(), order.end());
        std::vector<bool> placed(order.size(), false);
        for (size_t start = 0; start < order.size(); ++start) {
            if (placed[start] || size_t(order[start].second) == start) continue;
            UserMergeTableRow moving = std::move(_rows[qsizetype(start)]);
            size_t at = start;
            while (size_t(order[at].second) != start) {
                const size_t from = size_t(order[at].second);
                _rows[qsizetype(at)] = std::move(_rows[qsizetype(from)]);
                placed[at] = true;
                at = from;
            }
            _rows[qsizetype(at)] = std::move(moving);
            placed[at] = true;
        }
        return std::move(_rows);
    }

private:
    UserMergeTableRow& rowFor(qint64 key, qint64 t) {
        const qint64 at = key == kNoTimeKey ? -1 : key - _flatFirst;
        if (at >= 0 && at < qint64(_flat.size())) {
            qint32& slot = _flat[size_t(at)];
            if (slot >= 0) return _rows[slot];
            slot = qint32(_rows.size());
        } else {
            const auto found = _indexByKey.constFind(key);
            if (found != _indexByKey.cend()) return _rows[*found];
            _indexByKey.insert(key, _rows.size());
        }
        UserMergeTableRow& row = _rows.emplaceBack();
        row.datetime = LocalMinutes::text(key, t);
        row.recordTime = t;
        return row;
    }

    LocalMinutes _minutes;
    qint64 _minTime;
    qint64 _maxTime;
    qint64 _flatFirst = 0;
    std::vector<qint32> _flat;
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
            QList<DwdDeviceSleepDataItem> points;
            try {
                points = sleep.perMinutesQualityWithTime();
            } catch (const framework::FormatError& e) {
                // One bad night must not empty the whole table: its stages are left out.
                qDebug().noquote() << QStringLiteral("转换睡眠时间出现错误 ") + e.what();
            }
            for (const DwdDeviceSleepDataItem& point : std::as_const(points)) {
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
