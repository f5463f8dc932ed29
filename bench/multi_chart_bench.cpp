// The server-described line and bar charts of five series over 100, 1,000 and 5,000 labels,
// offscreen: building one with its first paint, and one frame of a sideways scroll.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QImage>
#include <QScrollArea>
#include <QScrollBar>
#include <memory>

#include "models/charts/chart_option.h"
#include "offscreen_paint.h"
#include "widgets/agent/charts/multi_series_chart.h"

namespace {

using bench_support::paint;

namespace w = widgets;

constexpr int kSeries = 5;

models::ChartOption optionOf(int labels) {
    models::ChartOption option;
    for (int i = 0; i < labels; ++i) {
        option.xAxis.data.append(QStringLiteral("第%1次").arg(i + 1));
        option.xAxis.dataIds.append(i);
    }
    for (int s = 0; s < kSeries; ++s) {
        models::ChartOptionSeries series;
        series.title = QStringLiteral("维度") + QString::number(s + 1);
        for (int i = 0; i < labels; ++i) series.data.append((i * 7 + s * 13) % 50 + 0.5 * s);
        option.series.append(series);
    }
    return option;
}

// Paints a widget into an image of its size, as the backing store would.
template <class Chart>
std::unique_ptr<Chart> shown(const models::ChartOption& option) {
    auto chart = std::make_unique<Chart>(option, QStringLiteral("时间"), QStringLiteral("分数"));
    chart->resize(800, 300);
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    return chart;
}

template <class Chart>
void BM_BuildAndFirstPaint(benchmark::State& state) {
    const models::ChartOption option = optionOf(int(state.range(0)));
    for (auto _ : state) {
        auto chart = shown<Chart>(option);
        paint(chart.get());
        benchmark::DoNotOptimize(chart->maxY());
    }
}
BENCHMARK_TEMPLATE(BM_BuildAndFirstPaint, w::MultiLineChart)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(5000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_BuildAndFirstPaint, w::MultiBarChart)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(5000)
    ->Unit(benchmark::kMillisecond);

// One 40-pixel step of the sideways scroll and the frame it paints.
template <class Chart>
void BM_ScrollFrame(benchmark::State& state) {
    auto chart = shown<Chart>(optionOf(int(state.range(0))));
    paint(chart.get());
    QScrollBar* bar = chart->scroller()->horizontalScrollBar();
    int position = 0;
    for (auto _ : state) {
        position = position + 40 > bar->maximum() ? 0 : position + 40;
        bar->setValue(position);
        paint(chart.get());
    }
}
BENCHMARK_TEMPLATE(BM_ScrollFrame, w::MultiLineChart)
    ->Arg(1000)
    ->Arg(5000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_ScrollFrame, w::MultiBarChart)
    ->Arg(1000)
    ->Arg(5000)
    ->Unit(benchmark::kMillisecond);

}  // namespace
