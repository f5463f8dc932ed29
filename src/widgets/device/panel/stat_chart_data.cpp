#include "widgets/device/panel/stat_chart_data.h"

#include <algorithm>

#include "framework/utils/date_utils.h"
#include "widgets/charts/core/health_palette.h"

namespace widgets {

namespace {

constexpr qint64 kDayMs = 86400000;
constexpr qint64 kUtc8Ms = 28800000;

qint64 utc8Day(qint64 ms) { return (ms + kUtc8Ms) / kDayMs; }

// One group per UTC+8 day of the span, each from `rodOf(record)` of the day's newest record or
// `rodOf(nullptr)`.
template <typename T, typename RodOf>
QList<BarChartGroupData> dayGroups(const QList<T>& records, qint64 start, qint64 end, RodOf rodOf) {
    QList<BarChartGroupData> groups;
    if (records.isEmpty()) return groups;
    QList<const T*> sorted;
    sorted.reserve(records.size());
    for (const T& r : records) sorted.append(&r);
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const T* a, const T* b) { return a->dateTime > b->dateTime; });
    const qint64 n = framework::dateCompare(start, end);
    for (qint64 i = 0; i < n; ++i) {
        const qint64 key = utc8Day(start + i * kDayMs);
        const auto found = std::find_if(sorted.cbegin(), sorted.cend(),
                                        [key](const T* r) { return utc8Day(r->dateTime) == key; });
        BarChartGroupData group;
        group.x = i;
        group.barsSpace = 2;
        BarChartRodData rod = rodOf(found == sorted.cend() ? nullptr : *found);
        rod.width = 10;
        group.rods.append(rod);
        groups.append(group);
    }
    return groups;
}

BarChartRodData rod(double from, double to, QColor color) {
    BarChartRodData r;
    r.fromY = from;
    r.toY = to;
    r.color = std::move(color);
    return r;
}

}  // namespace

QList<QColor> statBandColors() {
    return {health::orange(), health::yellow(), health::greenAccent(), health::cyan()};
}

QList<BarChartGroupData> buildStatBloodOxygenGroups(const QList<models::StatBloodOxygen>& records,
                                                    qint64 start, qint64 end) {
    const QList<QColor> bands = statBandColors();
    return dayGroups(records, start, end, [&](const models::StatBloodOxygen* r) {
        const qint64 low = r ? r->minBloodOxygen : 0;
        return rod(double(low), r ? double(r->maxBloodOxygen) : 0, bands[health::bandFrom75(low)]);
    });
}

QList<BarChartGroupData> buildStatHeartGroups(const QList<models::StatHeart>& records, qint64 start,
                                              qint64 end) {
    return dayGroups(records, start, end, [](const models::StatHeart* r) {
        return rod(r ? double(r->minHeartRate) : 0, r ? double(r->maxHeartRate) : 0, health::red());
    });
}

QList<BarChartGroupData> buildStatStressGroups(const QList<models::StatStress>& records,
                                               qint64 start, qint64 end) {
    const QList<QColor> bands = statBandColors();
    return dayGroups(records, start, end, [&](const models::StatStress* r) {
        const qint64 v = r ? r->stress : 0;
        return rod(0, double(v), bands[health::bandFrom75(v)]);
    });
}

QList<BarChartGroupData> buildStatStepGroups(const QList<models::StatStepDetail>& records,
                                             qint64 start, qint64 end) {
    const QList<QColor> bands = statBandColors();
    return dayGroups(records, start, end, [&](const models::StatStepDetail* r) {
        const qint64 v = r ? r->totalStep : 0;
        return rod(0, double(v), bands[health::bandFrom75(v)]);
    });
}

QList<BarChartGroupData> buildStatSleepGroups(const QList<models::StatSleep>& records, qint64 start,
                                              qint64 end) {
    const QList<QColor> colors = health::stageColors();
    return dayGroups(records, start, end, [&](const models::StatSleep* r) {
        const double d = r ? double(r->deepSleep) : 0;
        const double l = d + (r ? double(r->lightSleep) : 0);
        const double m = l + (r ? double(r->rapidEyeMove) : 0);
        const double total = m + (r ? double(r->awake) : 0);
        BarChartRodData bar = rod(0, total, QColor());
        bar.stackItems = {
            {0, d, colors[0]}, {d, l, colors[1]}, {l, m, colors[2]}, {m, total, colors[4]}};
        return bar;
    });
}

}  // namespace widgets
