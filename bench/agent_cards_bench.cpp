// The agent result cards' heavy views with the real widgets, offscreen: a 1,000 × 6 table (first
// layout, then paints while scrolling), a 500-label × 5-series chart option (parse and first
// paint) and the UI thread's part of a capture (rendering an 800 × 4,000 area at 2×).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QVBoxLayout>
#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "models/agent/page/chart_component.h"
#include "models/agent/page/table_component.h"
#include "widgets/agent/page/data_component_widgets.h"
#include "widgets/agent/page/page_layout_card.h"
#include "widgets/agent/page/table_component_widget.h"

namespace {

models::TableComponent bigTable() {
    models::TableComponent table;
    table.tableHeaders = {QStringLiteral("项目"), QStringLiteral("得分"),   QStringLiteral("等级"),
                          QStringLiteral("日期"), QStringLiteral("评估者"), QStringLiteral("备注")};
    for (int r = 0; r < 1000; ++r) {
        table.tableRows.append({QStringLiteral("PHQ-9 第%1次").arg(r), QString::number(r % 27),
                                r % 3 ? QStringLiteral("轻度") : QStringLiteral("中度抑郁倾向"),
                                QStringLiteral("2026-03-%1").arg(1 + r % 28),
                                QStringLiteral("医生%1").arg(r % 17),
                                r % 5 ? QString() : QStringLiteral("睡眠质量下降，建议复查")});
    }
    return table;
}

QString bigChartOption() {
    QString labels, series;
    for (int i = 0; i < 500; ++i)
        labels += (i ? QStringLiteral(",\"") : QStringLiteral("\"")) +
                  QStringLiteral("第%1天\"").arg(i + 1);
    for (int s = 0; s < 5; ++s) {
        QString data;
        for (int i = 0; i < 500; ++i)
            data += (i ? QStringLiteral(",") : QString()) + QString::number((i * 7 + s * 13) % 90);
        series += (s ? QStringLiteral(",") : QString()) +
                  QStringLiteral("{\"name\":\"指标%1\",\"type\":\"line\",\"data\":[%2]}")
                      .arg(s + 1)
                      .arg(data);
    }
    return QStringLiteral("{\"xAxis\":{\"data\":[%1]},\"series\":[%2]}").arg(labels, series);
}

void percentile99(benchmark::State& state, std::vector<double> samples) {
    if (samples.empty()) return;
    std::sort(samples.begin(), samples.end());
    state.counters["p99_ms"] = samples[std::min(samples.size() - 1, samples.size() * 99 / 100)];
}

void BM_TableFirstLayout(benchmark::State& state) {
    const models::TableComponent table = bigTable();
    for (auto _ : state) {
        auto widget = std::make_unique<widgets::TableComponentWidget>(table, 800);
        const int height = widget->heightForWidth(800);
        widget->resize(800, height);
        benchmark::DoNotOptimize(widget->rowTops(800).size());
        // Freeing the cell layouts is not part of the first layout.
        state.PauseTiming();
        widget.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_TableFirstLayout)->Unit(benchmark::kMillisecond);

void BM_TablePaintWhileScrolling(benchmark::State& state) {
    widgets::TableComponentWidget widget(bigTable(), 800);
    const int height = widget.heightForWidth(800);
    widget.resize(800, height);
    QImage frame(800, 600, QImage::Format_ARGB32_Premultiplied);
    int top = 0;
    std::vector<double> samples;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        widget.render(&frame, QPoint(), QRegion(0, top, 800, 600));
        samples.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count());
        top = (top + 40) % std::max(1, height - 600);
    }
    percentile99(state, std::move(samples));
}
BENCHMARK(BM_TablePaintWhileScrolling)->Unit(benchmark::kMillisecond);

void BM_ChartParseAndFirstPaint(benchmark::State& state) {
    models::ChartComponent chart;
    chart.chartType = QStringLiteral("line");
    chart.chartTitle = QStringLiteral("五项指标趋势");
    chart.ecOption = bigChartOption();
    QImage frame(800, 400, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        auto widget = std::make_unique<widgets::ChartComponentWidget>(chart);
        widget->resize(800, std::max(400, widget->sizeHint().height()));
        widget->render(&frame);
        benchmark::DoNotOptimize(frame.constBits());
        state.PauseTiming();
        widget.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ChartParseAndFirstPaint)->Unit(benchmark::kMillisecond);

void BM_CaptureRenderOnTheUiThread(benchmark::State& state) {
    // An 800 × 4,000 area of a tall table, rendered as the capture does before handing the
    // image to the worker.
    QWidget area;
    auto* column = new QVBoxLayout(&area);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(new widgets::TableComponentWidget(bigTable(), 800));
    area.setFixedSize(800, 4000);
    for (auto _ : state) {
        QImage image = widgets::PageLayoutCard::renderArea(&area);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_CaptureRenderOnTheUiThread)->Unit(benchmark::kMillisecond);

}  // namespace
