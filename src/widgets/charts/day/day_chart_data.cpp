#include "widgets/charts/day/day_chart_data.h"

#include <QHash>
#include <algorithm>

#include "framework/core/clock.h"
#include "framework/core/json/format_error.h"
#include "framework/utils/date_utils.h"
#include "widgets/charts/core/charts_logging.h"
#include "widgets/charts/core/health_palette.h"
#include "widgets/charts/core/local_time_cache.h"

namespace widgets {

namespace {

// The records of [start, end] (or [start, end) when the end is open) oldest first, taken as the
// charts take them: sorted newest first, then the period copied out in ascending order.
template <typename T>
QList<T> recordsOfDay(const QList<T>& records, qint64 start, qint64 end, bool openEnd) {
    QList<const T*> sorted;
    sorted.reserve(records.size());
    for (const T& r : records) sorted.append(&r);
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const T* a, const T* b) { return a->recordTime > b->recordTime; });
    QList<T> kept;
    for (auto it = sorted.crbegin(); it != sorted.crend(); ++it) {
        const qint64 t = (*it)->recordTime;
        if (t >= start && (openEnd ? t < end : t <= end)) kept.append(**it);
    }
    return kept;
}

BarChartGroupData hourGroup(int hour, double value, QColor color) {
    BarChartGroupData group;
    group.x = hour;
    BarChartRodData rod;
    rod.toY = value;
    rod.color = std::move(color);
    rod.width = 8;
    group.rods.append(rod);
    return group;
}

struct HourTotals {
    qint64 sum[24] = {};
    qint64 count[24] = {};
};

template <typename T, typename Value>
HourTotals totalsByHour(const QList<T>& kept, Value value) {
    HourTotals totals;
    LocalTimeCache clock;
    for (const T& r : kept) {
        const int h = clock.hour(r.recordTime);
        totals.sum[h] += value(r);
        ++totals.count[h];
    }
    return totals;
}

}  // namespace

std::pair<qint64, qint64> dayChartRange(qint64 start, qint64 end, bool sleep) {
    if (start != 0 && end != 0) return {start, end};
    const QDateTime now = framework::Clock::now();
    if (sleep) return {framework::getYesterdayEvening(now), framework::getSomeDayEvening(now)};
    return {framework::getSomeDayStart(now), framework::getSomeDayEnd(now)};
}

DayBarSeries buildStepDaySeries(const QList<models::DwdDeviceDetailStepData>& records, qint64 start,
                                qint64 end) {
    DayBarSeries series{{}, 9999, 0};
    if (records.isEmpty()) return series;
    const auto kept = recordsOfDay(records, start, end, false);
    if (kept.isEmpty()) return series;
    const HourTotals totals = totalsByHour(kept, [](const auto& r) { return r.totalStep; });
    for (int h = 0; h < 24; ++h) {
        const double v = double(totals.sum[h]);
        series.barGroups.append(hourGroup(h, v, health::cyan()));
        series.minY = std::min(series.minY, v);
        series.maxY = std::max(series.maxY, v);
    }
    series.minY = std::min(series.minY, series.maxY);
    return series;
}

DayBarSeries buildStressDaySeries(const QList<models::DwdDeviceHrvData>& records, qint64 start,
                                  qint64 end) {
    DayBarSeries series{{}, 200, 0};
    if (records.isEmpty()) return series;
    const auto kept = recordsOfDay(records, start, end, false);
    if (kept.isEmpty()) return series;
    const HourTotals totals = totalsByHour(kept, [](const auto& r) { return r.stress; });
    const QList<QColor> bands = health::stressBandColors();
    for (int h = 0; h < 24; ++h) {
        const qint64 v = totals.count[h] ? totals.sum[h] / totals.count[h] : 0;
        series.barGroups.append(hourGroup(h, double(v), bands[health::bandFrom75(v)]));
        series.minY = std::min(series.minY, double(v));
        series.maxY = std::max(series.maxY, double(v));
    }
    series.minY = std::min(series.minY, series.maxY);
    return series;
}

DayBarSeries buildSpo2DaySeries(const QList<models::DwdDeviceSpo2Data>& records, qint64 start,
                                qint64 end) {
    DayBarSeries series{{}, 90, 100};
    if (records.isEmpty()) return series;
    const auto kept = recordsOfDay(records, start, end, false);
    if (kept.isEmpty()) return series;
    const HourTotals totals = totalsByHour(kept, [](const auto& r) { return r.bloodOxygen; });
    QColor color = health::cyan();
    color.setAlpha(204);
    for (int h = 0; h < 24; ++h) {
        const qint64 v = totals.count[h] ? totals.sum[h] / totals.count[h] : 0;
        series.barGroups.append(hourGroup(h, double(v), color));
        if (totals.count[h] == 0) continue;
        series.minY = std::min(series.minY, double(v));
        series.maxY = std::max(series.maxY, double(v));
    }
    return series;
}

std::pair<double, double> sleepStageBand(qint64 code) {
    switch (code) {
        case 1:
            return {0.0, 1.0};
        case 2:
            return {1.1, 2.1};
        case 3:
            return {2.2, 3.2};
        case 5:
            return {3.3, 4.3};
        default:
            return {4.4, 5.4};
    }
}

SleepDaySeries buildSleepDaySeries(const QList<models::DwdDeviceSleepData>& records, qint64 start,
                                   qint64 end) {
    SleepDaySeries series;
    if (records.isEmpty()) return series;
    const auto kept = recordsOfDay(records, start, end, true);
    if (kept.isEmpty()) return series;
    QHash<qint64, qint64> stages;  // minute since the epoch → code
    qint64 spanEnd = kept.back().recordTime;
    for (const auto& record : kept) {
        if (record.arraySleepQuality.isEmpty()) continue;
        QList<qint64> codes;
        try {
            codes = record.perMinutesQuality();
        } catch (const framework::FormatError& e) {
            qCDebug(lcHealthCharts).noquote()
                << QStringLiteral("转换睡眠时间出现错误 ") + QString::fromUtf8(e.what());
            continue;
        }
        const qint64 first = record.recordTime / 60000;
        for (qsizetype n = 0; n < codes.size(); ++n) {
            const qint64 code = codes[n];
            if (code > 5) continue;
            stages.insert(first + n, code);
            if (code == 1) ++series.deepCount;
            if (code == 2) ++series.lightCount;
            if (code == 3) ++series.remCount;
            if (code == 5) ++series.awakeCount;
        }
        series.sleepCount = series.deepCount + series.lightCount + series.remCount;
        if (&record == &kept.back()) spanEnd += 60000 * codes.size();
    }
    const QList<QColor> colors = health::stageColors();
    const qint64 firstMinute = kept.front().recordTime / 60000;
    const qint64 lastMinute = spanEnd / 60000;
    series.barGroups.reserve(qsizetype(std::max<qint64>(0, lastMinute - firstMinute + 1)));
    for (qint64 m = firstMinute; m <= lastMinute; ++m) {
        BarChartGroupData group;
        group.x = int(m);
        BarChartRodData rod;
        rod.width = 1;
        rod.radius = 0;
        const auto stage = stages.constFind(m);
        // Codes below 1 belong to no stage and have no colour: they stay empty minutes.
        if (stage != stages.cend() && *stage >= 1) {
            const auto [from, to] = sleepStageBand(*stage);
            rod.fromY = from;
            rod.toY = to;
            rod.color = colors[int(*stage - 1)];
        }
        group.rods.append(rod);
        series.barGroups.append(group);
    }
    return series;
}

HeartDaySeries buildHeartDaySeries(const QList<models::DwdDeviceStaticHeartData>& records,
                                   qint64 start, qint64 end) {
    HeartDaySeries series;
    if (records.isEmpty()) return series;
    series.dayRecords = recordsOfDay(records, start, end, false);
    series.spots.reserve(series.dayRecords.size());
    for (qsizetype i = 0; i < series.dayRecords.size(); ++i) {
        const double v = double(series.dayRecords[i].onceHeartValue);
        series.spots.append(QPointF(double(i), v));
        series.maxY = std::max(series.maxY, v);
        series.minY = std::min(series.minY, v);
    }
    qCDebug(lcHealthCharts).noquote()
        << QStringLiteral("总数据条数 ") + QString::number(series.spots.size());
    series.minY = std::min(series.minY, series.maxY);
    return series;
}

}  // namespace widgets
