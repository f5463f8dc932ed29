// The research bench's chart descriptions of 10k and 100k points: parse, plot build and first
// paint of the whole view at 800 × 500 (goals 16 ms at 10k, 100 ms at 100k), and a repaint
// without a change of the description (goal 8 ms).

#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>

#include "agent_benches/scholar/charts/scholar_chart_spec.h"
#include "agent_benches/scholar/charts/scholar_chart_spec_view.h"

namespace {

const char* const kKinds[] = {"line", "bar", "box", "forest", "line+sd", "bar+sd"};

// Two series of `points` points each: x cycles over 50 values, so bars and error bars group.
QByteArray specText(const QString& kind, int points) {
    const bool errors = kind.endsWith(QLatin1String("+sd"));
    QByteArray text = R"({"type": ")" + kind.section(u'+', 0, 0).toUtf8() +
                      R"(", "title": "心率", "xAxis": {"label": "日"}, "yAxis": {"label": "bpm"},)";
    if (errors) text += R"("errorBars": {"kind": "sd"},)";
    text += R"("series": [)";
    for (int s = 0; s < 2; ++s) {
        text += (s ? "," : "") + QByteArray(R"({"name": "S)") + QByteArray::number(s) +
                R"(", "data": [)";
        for (int i = 0; i < points; ++i) {
            text += (i ? "," : "") + QByteArray(R"({"x": )") + QByteArray::number(i % 50) +
                    R"(, "y": )" + QByteArray::number(60 + (i * 7919 % 400) / 10.0) + "}";
        }
        text += "]}";
    }
    return text + "]}";
}

void paintOnce(QWidget& view, QImage& image) {
    QPainter painter(&image);
    view.render(&painter);
}

void BM_ChartFirstPaint(benchmark::State& state) {
    const QString kind = QString::fromLatin1(kKinds[state.range(0)]);
    const QByteArray text = specText(kind, int(state.range(1)));
    QImage image(800, 500, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        auto spec = std::make_shared<const agent_benches::ScholarChartSpec>(
            agent_benches::ScholarChartSpec::parse(text));
        agent_benches::ScholarChartSpecView view(std::move(spec));
        view.resize(800, 500);
        paintOnce(view, image);
    }
    state.SetLabel(kind.toStdString());
}

void BM_ChartRepaint(benchmark::State& state) {
    const QString kind = QString::fromLatin1(kKinds[state.range(0)]);
    auto spec = std::make_shared<const agent_benches::ScholarChartSpec>(
        agent_benches::ScholarChartSpec::parse(specText(kind, int(state.range(1)))));
    agent_benches::ScholarChartSpecView view(std::move(spec));
    view.resize(800, 500);
    QImage image(800, 500, QImage::Format_ARGB32_Premultiplied);
    paintOnce(view, image);
    for (auto _ : state) paintOnce(*view.chart(), image);
    state.SetLabel(kind.toStdString());
}

void kindsAndSizes(benchmark::internal::Benchmark* b) {
    for (int kind = 0; kind < 6; ++kind) {
        for (int points : {10'000, 100'000}) b->Args({kind, points / 2});
    }
}

BENCHMARK(BM_ChartFirstPaint)->Apply(kindsAndSizes)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ChartRepaint)->Apply(kindsAndSizes)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
