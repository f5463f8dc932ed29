// The time table of merged wearable data. A month holds some 45,000 minutes: rows are keyed by
// their integer local minute and each row's text is written once, by hand, because formatting
// through QDateTime costs twenty to forty times more.

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <algorithm>
#include <limits>
#include <optional>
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
constexpr qint64 kMaxFlatMinutes = 400 * 24 * 60;  // 2.3 MB of row positions

qint64 floorDiv(qint64 a, qint64 b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

// Local minutes of epoch times. A zone offset costs a system time-zone lookup (a file check
// each time), so offsets are looked up per UTC day: a day whose start and end have one offset
// has it throughout (zones change at most once a day), and only a day with a change is looked up
// quarter hour by quarter hour (zones change on quarter hours). The metrics' lists each walk the
// same period, so every day is looked up once per table.
class LocalMinutes {
public:
    // The local minute number of `t`, or kNoTimeKey below 1; equal exactly when the local
    // "yyyy-MM-dd HH:mm" texts are equal.
    qint64 key(qint64 t) {
        if (t < 1) return kNoTimeKey;
        const qint64 block = floorDiv(t, kZoneBlockMs);
        if (block != _block) {
            _block = block;
            _offsetMs = blockOffset(block);
        }
        return floorDiv(t + _offsetMs, kMinuteMs);
    }

    static QString text(qint64 key, qint64 t) {
        if (key == kNoTimeKey) return QStringLiteral("/");
        const qint64 days = floorDiv(key, 24 * 60);
        const qint64 minuteOfDay = key - days * 24 * 60;
        int year = 0;
        int month = 0;
        int day = 0;
        QDate(1970, 1, 1).addDays(days).getDate(&year, &month, &day);  // one calendar pass
        if (year < 1000 || year > 9999) return framework::formatTime(t);
        QString out(16, Qt::Uninitialized);
        QChar* c = out.data();
        auto digits = [&c](int value, int width) {
            for (int i = width - 1; i >= 0; --i, value /= 10) c[i] = QChar(u'0' + value % 10);
            c += width;
        };
        digits(year, 4);
        *c++ = u'-';
        digits(month, 2);
        *c++ = u'-';
        digits(day, 2);
        *c++ = u' ';
        digits(int(minuteOfDay / 60), 2);
        *c++ = u':';
        digits(int(minuteOfDay % 60), 2);
        return out;
    }

private:
    static constexpr qint64 kBlocksPerDay = 24 * 60 * kMinuteMs / kZoneBlockMs;

    static qint64 offsetAt(qint64 t) {
        return qint64(QDateTime::fromMSecsSinceEpoch(t, Qt::LocalTime).offsetFromUtc()) * 1000;
    }

    // The offset of a day without a change, or none.
    struct Day {
        std::optional<qint64> uniformOffset;
    };

    qint64 blockOffset(qint64 block) {
        const qint64 dayNumber = floorDiv(block, kBlocksPerDay);
        auto day = _days.find(dayNumber);
        if (day == _days.end()) {
            const qint64 first = dayNumber * kBlocksPerDay * kZoneBlockMs;
            const qint64 atStart = offsetAt(first);
            const qint64 atEnd = offsetAt(first + (kBlocksPerDay - 1) * kZoneBlockMs);
            Day entry;
            if (atStart == atEnd) entry.uniformOffset = atStart;
            day = _days.insert(dayNumber, entry);
        }
        if (day->uniformOffset) return *day->uniformOffset;
        const auto known = _changingBlocks.constFind(block);
        if (known != _changingBlocks.cend()) return *known;
        const qint64 offset = offsetAt(block * kZoneBlockMs);
        _changingBlocks.insert(block, offset);
        return offset;
    }

    qint64 _block = std::numeric_limits<qint64>::min();
    qint64 _offsetMs = 0;
    QHash<qint64, Day> _days;
    QHash<qint64, qint64> _changingBlocks;  // the quarter hours of days with a change
};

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
