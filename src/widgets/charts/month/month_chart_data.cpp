#include "widgets/charts/month/month_chart_data.h"

#include <QDateTime>
#include <algorithm>

#include "framework/core/clock.h"
#include "framework/core/json/format_error.h"
#include "framework/utils/date_utils.h"
#include "widgets/charts/core/charts_logging.h"
#include "widgets/charts/core/health_palette.h"
#include "widgets/charts/core/local_time_cache.h"

namespace widgets {

namespace {

constexpr qint64 kDayMs = 86400000;
constexpr qint64 kNightShiftMs = 21600000;

// Newest first, as the charts sort, then the kept records oldest first.
template <typename T, typename Keep>
QList<const T*> keptOldestFirst(const QList<T>& records, Keep keep) {
    QList<const T*> sorted;
    sorted.reserve(records.size());
    for (const T& r : records) sorted.append(&r);
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const T* a, const T* b) { return a->recordTime > b->recordTime; });
    QList<const T*> kept;
    kept.reserve(sorted.size());
    for (auto it = sorted.crbegin(); it != sorted.crend(); ++it) {
        if (keep(**it)) kept.append(*it);
    }
    return kept;
}

struct DayGroups {
    int firstDay = 1;
    int lastDay = 0;
    qint64 monthStart = 0;  // local midnight of the first day of the start's month
    bool empty() const { return lastDay < firstDay; }
    qint64 x(int day) const { return monthStart + qint64(day - 1) * kDayMs; }
};

DayGroups dayGroups(qint64 start, qint64 end) {
    const QDate first = QDateTime::fromMSecsSinceEpoch(start).date();
    DayGroups g;
    g.firstDay = first.day();
    g.lastDay = QDateTime::fromMSecsSinceEpoch(end).date().day();
    g.monthStart = QDate(first.year(), first.month(), 1).startOfDay().toMSecsSinceEpoch();
    return g;
}

BarChartGroupData dayGroup(qint64 x, double from, double to, QColor color) {
    BarChartGroupData group;
    group.x = x;
    BarChartRodData rod;
    rod.fromY = from;
    rod.toY = to;
    rod.color = std::move(color);
    rod.width = 8;
    group.rods.append(rod);
    return group;
}

struct DayTotals {
    qint64 sum[32] = {};
    qint64 count[32] = {};
    qint64 low[32] = {};
    qint64 high[32] = {};
};

// Per day number: sum, count, lowest and highest of the kept values; `onValue` sees each.
template <typename T, typename Value, typename OnValue>
DayTotals totalsByDay(const QList<const T*>& kept, Value value, OnValue onValue) {
    DayTotals t;
    LocalTimeCache clock;
    for (const T* r : kept) {
        const int d = clock.dayOfMonth(r->recordTime);
        const qint64 v = value(*r);
        if (t.count[d] == 0) {
            t.low[d] = v;
            t.high[d] = v;
        }
        t.sum[d] += v;
        ++t.count[d];
        t.low[d] = std::min(t.low[d], v);
        t.high[d] = std::max(t.high[d], v);
        onValue(double(v));
    }
    return t;
}

enum class DayValue { Range, Sum, BandedMean };

template <typename T, typename Value>
MonthBarSeries buildDays(const QList<T>& records, qint64 start, qint64 end, double minY,
                         Value value, DayValue kind, const QList<QColor>& bands = {}) {
    MonthBarSeries series{{}, minY, 0};
    if (records.isEmpty()) return series;
    const auto kept = keptOldestFirst(records, [&](const T& r) {
        return r.recordTime >= start && r.recordTime <= end && value(r) != 0;
    });
    if (kept.isEmpty()) return series;
    const bool singleRange = kind != DayValue::BandedMean;
    const DayTotals t = totalsByDay(kept, value, [&](double v) {
        if (!singleRange) return;
        series.minY = std::min(series.minY, v);
        series.maxY = std::max(series.maxY, v);
    });
    const DayGroups days = dayGroups(start, end);
    for (int d = days.firstDay; d <= days.lastDay; ++d) {
        if (t.count[d] == 0) {
            series.barGroups.append(dayGroup(days.x(d), 0, 0, health::deepOrange80()));
            continue;
        }
        switch (kind) {
            case DayValue::Range:
                series.barGroups.append(dayGroup(days.x(d), double(t.low[d]), double(t.high[d]),
                                                 health::deepOrange80()));
                break;
            case DayValue::Sum:
                series.barGroups.append(
                    dayGroup(days.x(d), 0, double(t.sum[d]), health::deepOrange80()));
                break;
            case DayValue::BandedMean: {
                const qint64 mean = qint64(double(t.sum[d]) / double(t.count[d]));
                series.barGroups.append(
                    dayGroup(days.x(d), 0, double(mean), bands[health::bandUpTo75(mean)]));
                series.minY = std::min(series.minY, double(mean));
                series.maxY = std::max(series.maxY, double(mean));
                break;
            }
        }
    }
    series.minY = std::min(series.minY, series.maxY);
    return series;
}

}  // namespace

std::pair<qint64, qint64> monthChartRange(qint64 start, qint64 end) {
    if (start != 0 && end != 0) return {start, end};
    const QDateTime now = framework::Clock::now();
    return {framework::getSomeDayStart(now), framework::getSomeDayEnd(now)};
}

MonthBarSeries buildHrMonthSeries(const QList<models::DwdDeviceStaticHeartData>& records,
                                  qint64 start, qint64 end) {
    return buildDays(
        records, start, end, 200, [](const auto& r) { return r.onceHeartValue; }, DayValue::Range);
}

MonthBarSeries buildSpo2MonthSeries(const QList<models::DwdDeviceSpo2Data>& records, qint64 start,
                                    qint64 end) {
    return buildDays(
        records, start, end, 100, [](const auto& r) { return r.bloodOxygen; }, DayValue::Range);
}

MonthBarSeries buildStepMonthSeries(const QList<models::DwdDeviceDetailStepData>& records,
                                    qint64 start, qint64 end) {
    return buildDays(
        records, start, end, 999999, [](const auto& r) { return r.totalStep; }, DayValue::Sum);
}

MonthBarSeries buildHrvMonthSeries(const QList<models::DwdDeviceHrvData>& records, qint64 start,
                                   qint64 end) {
    return buildDays(
        records, start, end, 200, [](const auto& r) { return r.hrv; }, DayValue::BandedMean,
        health::hrvBandColors());
}

MonthBarSeries buildStressMonthSeries(const QList<models::DwdDeviceHrvData>& records, qint64 start,
                                      qint64 end) {
    return buildDays(
        records, start, end, 200, [](const auto& r) { return r.stress; }, DayValue::BandedMean,
        health::stressBandColors());
}

MonthBarSeries buildSleepMonthSeries(const QList<models::DwdDeviceSleepData>& records, qint64 start,
                                     qint64 end) {
    MonthBarSeries series;
    if (records.isEmpty()) return series;
    const auto kept = keptOldestFirst(records, [&](const models::DwdDeviceSleepData& r) {
        return r.recordTime >= start && r.recordTime < end && !r.arraySleepQuality.isEmpty();
    });
    if (kept.isEmpty()) return series;
    qint64 deep[32] = {}, light[32] = {}, rem[32] = {}, awake[32] = {};
    bool seen[32] = {};
    LocalTimeCache clock;
    for (const auto* r : kept) {
        QList<qint64> codes;
        try {
            codes = r->perMinutesQuality();
        } catch (const framework::FormatError& e) {
            qCDebug(lcHealthCharts).noquote()
                << QStringLiteral("转换睡眠时间出现错误 ") + QString::fromUtf8(e.what());
            continue;
        }
        const int d = clock.dayOfMonth(r->recordTime + kNightShiftMs);
        seen[d] = true;
        for (qint64 code : codes) {
            if (code == 1) ++deep[d];
            if (code == 2) ++light[d];
            if (code == 3) ++rem[d];
            if (code == 5) ++awake[d];
        }
    }
    const DayGroups days = dayGroups(start + kNightShiftMs, end);
    const QList<QColor> colors = health::stageColors();
    for (int d = days.firstDay; d <= days.lastDay; ++d) {
        if (!seen[d]) {
            series.barGroups.append(dayGroup(days.x(d), 0, 0, health::deepOrange80()));
            continue;
        }
        const double a = double(deep[d]);
        const double b = a + double(light[d]);
        const double c = b + double(rem[d]);
        const double total = c + double(awake[d]);
        BarChartGroupData group = dayGroup(days.x(d), 0, total, QColor());
        group.rods[0].stackItems = {
            {0, a, colors[0]}, {a, b, colors[1]}, {b, c, colors[2]}, {c, total, colors[4]}};
        series.barGroups.append(group);
    }
    return series;
}

}  // namespace widgets
