// The health charts over a month of per-minute records: data preparation, painting, the six
// month tiles of the ring screen, the night's sleep chart and the linked overview.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QImage>
#include <QLayout>
#include <QPainter>
#include <algorithm>
#include <chrono>
#include <vector>

#include "models/research/merged_results.h"
#include "offscreen_paint.h"
#include "widgets/charts/core/chart_view.h"
#include "widgets/charts/day/day_charts.h"
#include "widgets/charts/month/month_chart_data.h"
#include "widgets/charts/month/month_charts.h"
#include "widgets/device/device_graphic_overview.h"
#include "widgets/device/device_overview_chart.h"

namespace {

using bench_support::paint;

namespace m = models;
namespace w = widgets;

constexpr qint64 kMinute = 60000;

// A fixed, repeatable stream of readings.
struct Readings {
    quint64 state = 0x2545F4914F6CDD1DULL;
    int next(int low, int high) {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return low + int(state % quint64(high - low + 1));
    }
};

qint64 monthStart() { return QDateTime(QDate(2026, 3, 1), QTime(0, 0)).toMSecsSinceEpoch(); }
qint64 monthEnd() { return QDateTime(QDate(2026, 4, 1), QTime(0, 0)).toMSecsSinceEpoch() - 1; }

// Newest first, as callers keep their lists.
QList<m::DwdDeviceStaticHeartData> heartMonth(int minutes) {
    Readings r;
    QList<m::DwdDeviceStaticHeartData> list;
    list.reserve(minutes);
    for (int i = minutes - 1; i >= 0; --i) {
        list.append({.recordTime = monthStart() + i * kMinute, .onceHeartValue = r.next(48, 130)});
    }
    return list;
}

template <typename T, typename Make>
std::shared_ptr<const QList<T>> hourly(Make make) {
    Readings r;
    QList<T> list;
    for (int h = 30 * 24 - 1; h >= 0; --h) list.append(make(monthStart() + h * 60 * kMinute, r));
    return std::make_shared<const QList<T>>(std::move(list));
}

QString stages(int minutes, Readings& r) {
    QStringList codes;
    codes.reserve(minutes);
    for (int i = 0; i < minutes; ++i)
        codes.append(QString::number(r.next(1, 5) == 4 ? 5 : r.next(1, 3)));
    return codes.join(QLatin1Char(','));
}

std::shared_ptr<const QList<m::DwdDeviceSleepData>> nights() {
    Readings r;
    QList<m::DwdDeviceSleepData> list;
    for (int d = 29; d >= 0; --d) {
        list.append({.recordTime = monthStart() + (d * 24 + 23) * 60 * kMinute,
                     .arraySleepQuality = stages(480, r)});
    }
    return std::make_shared<const QList<m::DwdDeviceSleepData>>(std::move(list));
}

// Paints a widget into an image of its size, as the backing store would.
void prepared(QWidget* card, QSize size) {
    card->resize(size);
    if (card->layout()) card->layout()->activate();
}

void BM_MonthHeartPreparation(benchmark::State& state) {
    const auto records = heartMonth(43200);
    for (auto _ : state) {
        benchmark::DoNotOptimize(w::buildHrMonthSeries(records, monthStart(), monthEnd()));
    }
    state.SetItemsProcessed(state.iterations() * records.size());
}
BENCHMARK(BM_MonthHeartPreparation)->Unit(benchmark::kMillisecond);

// A 31-day month of per-minute SpO2 readings: the bars every rebuild and hover step recomputes.
void BM_MonthSpo2Preparation(benchmark::State& state) {
    Readings r;
    QList<m::DwdDeviceSpo2Data> records;
    constexpr int kMinutes = 31 * 24 * 60;
    records.reserve(kMinutes);
    for (int i = kMinutes - 1; i >= 0; --i) {
        records.append({.recordTime = monthStart() + i * kMinute, .bloodOxygen = r.next(88, 100)});
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(w::buildSpo2MonthSeries(records, monthStart(), monthEnd()));
    }
    state.SetItemsProcessed(state.iterations() * records.size());
}
BENCHMARK(BM_MonthSpo2Preparation)->Unit(benchmark::kMillisecond);

void BM_MonthHeartPaint(benchmark::State& state) {
    w::DwdDeviceHrMonthBarChart chart(
        std::make_shared<const QList<m::DwdDeviceStaticHeartData>>(heartMonth(43200)), monthStart(),
        monthEnd());
    prepared(&chart, {600, 320});
    for (auto _ : state) paint(chart.chart());
}
BENCHMARK(BM_MonthHeartPaint)->Unit(benchmark::kMillisecond);

// The ring screen's six tiles given a new month: every chart prepares and paints once.
void BM_SixMonthTilesForANewMonth(benchmark::State& state) {
    const auto heart =
        std::make_shared<const QList<m::DwdDeviceStaticHeartData>>(heartMonth(43200));
    const auto spo2 = hourly<m::DwdDeviceSpo2Data>([](qint64 t, Readings& r) {
        return m::DwdDeviceSpo2Data{.recordTime = t, .bloodOxygen = r.next(90, 100)};
    });
    const auto hrv = hourly<m::DwdDeviceHrvData>([](qint64 t, Readings& r) {
        return m::DwdDeviceHrvData{.recordTime = t, .hrv = r.next(20, 90), .stress = r.next(5, 95)};
    });
    const auto steps = hourly<m::DwdDeviceDetailStepData>([](qint64 t, Readings& r) {
        return m::DwdDeviceDetailStepData{.recordTime = t, .totalStep = r.next(0, 2000)};
    });
    const auto sleep = nights();
    w::DwdDeviceSleepMonthBarChart sleepChart;
    w::DwdDeviceHrMonthBarChart heartChart;
    w::DwdDeviceHrvMonthBarChart hrvChart;
    w::DwdDeviceHrvStressMonthBarChart stressChart;
    w::DwdDeviceSpo2MonthBarChart spo2Chart;
    w::DwdDeviceDetailStepMonthBarChart stepChart;
    QList<w::MonthBarChartCard*> tiles{&sleepChart,  &heartChart, &hrvChart,
                                       &stressChart, &spo2Chart,  &stepChart};
    for (auto* tile : tiles) prepared(tile, {400, 320});
    for (auto _ : state) {
        sleepChart.setData(sleep, monthStart(), monthEnd());
        heartChart.setData(heart, monthStart(), monthEnd());
        hrvChart.setData(hrv, monthStart(), monthEnd());
        stressChart.setData(hrv, monthStart(), monthEnd());
        spo2Chart.setData(spo2, monthStart(), monthEnd());
        stepChart.setData(steps, monthStart(), monthEnd());
        for (auto* tile : tiles) paint(tile);
    }
}
BENCHMARK(BM_SixMonthTilesForANewMonth)->Unit(benchmark::kMillisecond);

std::shared_ptr<const QList<m::DwdDeviceSleepData>> oneNight() {
    Readings r;
    const qint64 evening = QDateTime(QDate(2026, 3, 1), QTime(18, 0)).toMSecsSinceEpoch();
    return std::make_shared<const QList<m::DwdDeviceSleepData>>(QList<m::DwdDeviceSleepData>{
        {.recordTime = evening, .arraySleepQuality = stages(1440, r)}});
}

void BM_SleepDayPreparation(benchmark::State& state) {
    const auto night = oneNight();
    const qint64 from = night->front().recordTime;
    for (auto _ : state) {
        benchmark::DoNotOptimize(w::buildSleepDaySeries(*night, from, from + 1441 * kMinute));
    }
}
BENCHMARK(BM_SleepDayPreparation)->Unit(benchmark::kMillisecond);

void BM_SleepDayPaint(benchmark::State& state) {
    const auto night = oneNight();
    const qint64 from = night->front().recordTime;
    w::DwdDeviceSleepDayBarChart chart(night, from, from + 1441 * kMinute);
    prepared(&chart, {700, 360});
    for (auto _ : state) paint(chart.chart());
}
BENCHMARK(BM_SleepDayPaint)->Unit(benchmark::kMillisecond);

// 31 days of per-minute rows with every metric.
w::DeviceGraphicOverview::Inputs overviewMonth() {
    Readings r;
    auto rows = std::make_shared<QList<m::UserMergeTableRow>>();
    const int minutes = 31 * 1440;
    rows->reserve(minutes);
    for (int i = 0; i < minutes; ++i) {
        m::UserMergeTableRow row;
        row.recordTime = monthStart() + i * kMinute;
        row.datetime = QStringLiteral("2026-03-%1 %2:%3")
                           .arg(1 + i / 1440, 2, 10, QLatin1Char('0'))
                           .arg(i / 60 % 24, 2, 10, QLatin1Char('0'))
                           .arg(i % 60, 2, 10, QLatin1Char('0'));
        if (i % 5 == 0) row.spo2data = m::DwdDeviceSpo2Data{.bloodOxygen = r.next(90, 100)};
        if (i % 5 == 1)
            row.hrvData = m::DwdDeviceHrvData{.hrv = r.next(20, 90), .stress = r.next(5, 95)};
        row.staticHeartData = m::DwdDeviceStaticHeartData{.onceHeartValue = r.next(50, 120)};
        if (i % 3 == 0) {
            row.detailStepData = m::DwdDeviceDetailStepData{.totalStep = r.next(0, 300),
                                                            .calories = r.next(0, 30) / 2.0};
        }
        if (i / 60 % 24 < 7)
            row.sleepQualityData = m::DwdDeviceSleepDataItem{row.recordTime, r.next(1, 3)};
        rows->append(std::move(row));
    }
    m::DeviceMergeDetailData detail;
    detail.spo2List = QList<m::DwdDeviceSpo2Data>{{}};
    detail.hrvList = QList<m::DwdDeviceHrvData>{{}};
    detail.heartRateList = QList<m::DwdDeviceStaticHeartData>{{}};
    detail.stepDetailList = QList<m::DwdDeviceDetailStepData>{{}};
    detail.sleepList = QList<m::DwdDeviceSleepData>{{}};
    w::DeviceGraphicOverview::Inputs in;
    in.deviceHistory = m::DeviceHistory{.id = 1};
    in.detailData = std::make_shared<const m::DeviceMergeDetailData>(std::move(detail));
    in.tableRows = rows;
    return in;
}

void settle() {
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
}

// From the rows handed over to the five charts painted once.
void BM_OverviewDataToFirstPaint(benchmark::State& state) {
    const auto inputs = overviewMonth();
    for (auto _ : state) {
        w::DeviceGraphicOverview overview(inputs);
        overview.resize(1280, 800);
        settle();
        overview.layout()->activate();
        for (w::DeviceOverviewChart* chart : overview.charts()) paint(chart);
        benchmark::DoNotOptimize(overview.charts().size());
    }
}
BENCHMARK(BM_OverviewDataToFirstPaint)->Unit(benchmark::kMillisecond);

// A pointer move: the shared selection changes and all five charts paint their crosshair and
// tooltip. Reports the 99th percentile of the moves.
void BM_OverviewPointerMove(benchmark::State& state) {
    w::DeviceGraphicOverview overview(overviewMonth());
    overview.resize(1280, 800);
    settle();
    overview.layout()->activate();
    const auto& charts = overview.charts();
    for (w::DeviceOverviewChart* chart : charts) paint(chart);
    std::vector<double> moves;
    int row = 0;
    for (auto _ : state) {
        const auto begin = std::chrono::steady_clock::now();
        row = (row + 977) % 44640;
        overview.hub()->select(row, QPointF(charts[0]->rowX(row), 30));
        for (w::DeviceOverviewChart* chart : charts) paint(chart);
        moves.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin)
                .count());
    }
    std::sort(moves.begin(), moves.end());
    if (!moves.empty())
        state.counters["p99_ms"] = moves[std::size_t(0.99 * double(moves.size() - 1))];
}
BENCHMARK(BM_OverviewPointerMove)->Unit(benchmark::kMillisecond);

}  // namespace
