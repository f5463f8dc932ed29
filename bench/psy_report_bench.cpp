// The physiological report's analysis of result files of 30 minutes at 1000 Hz for three
// devices (each result's signals a sample a second, as the runtime writes them): reading and
// decoding a file is the pool thread's work (BM_DecodeResultFile); what the UI thread does is
// the merge of the three decoded files and the parameter grid built from them
// (BM_MergeAndBuildGrid, the longest UI stall of the analysis; goal: at most 16 ms), six raw
// signal charts built and painted, and one shared zoom step painted on them (goal: 16 ms).
#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include "client/features/subject/psy_report/psy_raw_signal_chart.h"
#include "client/features/subject/psy_report/psy_report_results.h"
#include "client/features/subject/psy_report/psy_report_table.h"
#include "client/features/subject/psy_report/psy_session_files.h"
#include "widgets/charts/core/chart_zoom_controller.h"
#include "widgets/charts/core/signal_chart_view.h"

namespace {

namespace psy = client::psy_report;

constexpr int kSeconds = 30 * 60;
constexpr int kSegments = 6;

framework::Json result(const char* sensor, const char* signal, int segment) {
    framework::Json series = framework::Json::array();
    for (int i = 0; i < kSeconds / (segment == 0 ? 1 : kSegments); ++i) {
        series.push_back(14.0 + (i % 7) * 0.1);
    }
    return {{"analysis", {{"RSP_Rate_Mean", 14.2}, {"ECG_Rate_Mean", 71.5}, {"HRV_SDNN", 48.1}}},
            {"signal", {{signal, series}}},
            {"info", {{"peaks", framework::Json::array({1, 2, 3})}}},
            {"figure", segment == 0},
            {"path", segment == 0 ? "fig.png" : ""},
            {"start", 1'766'000'000'000'000LL + segment * 300'000'000LL},
            {"end", 1'766'000'000'000'000LL + (segment + 1) * 300'000'000LL},
            {"samplingRate", 1000},
            {"sensor", sensor}};
}

framework::Json fileOf(const char* sensor, const char* signal) {
    framework::Json list = framework::Json::array();
    for (int s = 0; s <= kSegments; ++s) list.push_back(result(sensor, signal, s));
    return list;
}

struct SessionFiles {
    QTemporaryDir dir;
    QStringList paths;
    SessionFiles() {
        const std::pair<const char*, framework::Json> files[] = {
            {"RespiBAN_20261219120000_analysis.json", fileOf("RESPI", "RSP_Rate")},
            {"CardioBAN_20261219120000_analysis.json", fileOf("ECG", "ECG_Rate")},
            {"biosignalsplux_20261219120000_analysis.json",
             {{"ECG", fileOf("ECG", "ECG_Rate")},
              {"EDA", fileOf("EDA", "EDA_Tonic")},
              {"RESP", fileOf("RESP", "RSP_Rate")},
              {"TEMP", fileOf("TEMP", "TEMP")}}}};
        for (const auto& [name, content] : files) {
            QFile file(dir.filePath(QLatin1String(name)));
            file.open(QIODevice::WriteOnly);
            file.write(QByteArray::fromStdString(content.dump()));
            paths << file.fileName();
        }
    }
};

psy::DecodedResultFile decode(const QString& path) {
    const bool map = path.contains(QLatin1String("biosignalsplux"));
    const QString device = QFileInfo(path).fileName().section(u'_', 0, 0);
    return psy::decodeResultFile(device,
                                 map ? psy::parseMapJsonFile(path) : psy::parseJsonFile(path));
}

void BM_DecodeResultFile(benchmark::State& state) {
    SessionFiles session;
    for (auto _ : state) {
        for (const QString& path : session.paths) benchmark::DoNotOptimize(decode(path));
    }
}
BENCHMARK(BM_DecodeResultFile)->Unit(benchmark::kMillisecond);

void BM_MergeAndBuildGrid(benchmark::State& state) {
    SessionFiles session;
    QList<std::pair<QString, psy::DecodedResultFile>> decoded;
    for (const QString& path : session.paths) {
        decoded.append({QFileInfo(path).fileName().section(u'_', 0, 0), decode(path)});
    }
    QList<models::MarkItemNodeData> marks(kSegments);
    for (int i = 0; i < kSegments; ++i) {
        marks[i].text = QStringLiteral("阶段%1开始").arg(i);
        marks[i].timestamp = 1'766'000'000'000LL + (i + 1) * 300'000LL;
    }
    for (auto _ : state) {
        psy::PsyReportResults results;
        for (const auto& [device, file] : decoded) results.merge(device, file, session.dir.path());
        benchmark::DoNotOptimize(psy::buildReportTable(results, marks));
    }
}
BENCHMARK(BM_MergeAndBuildGrid)->Unit(benchmark::kMillisecond);

// Six raw signal charts of the merged results built on one shared zoom and painted, then one
// zoom step painted on all of them (goal: each within a frame, 16 ms).
void BM_BuildSixChartsAndPaint(benchmark::State& state) {
    SessionFiles session;
    psy::PsyReportResults results;
    for (const QString& path : session.paths) {
        results.merge(QFileInfo(path).fileName().section(u'_', 0, 0), decode(path),
                      session.dir.path());
    }
    const QList<client::BiosignalChartData> charts = results.charts().mid(0, 6);
    QImage canvas(1200, psy::PsyRawSignalChart::kHeight, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        widgets::ChartZoomController zoom;
        zoom.setMaxScale(1000);
        QList<psy::PsyRawSignalChart*> built;
        for (const auto& chart : charts) {
            auto* block = new psy::PsyRawSignalChart(chart, {}, &zoom);
            block->resize(canvas.size());
            built << block;
        }
        for (auto* block : built) block->render(&canvas);
        state.counters["charts"] = double(built.size());
        qDeleteAll(built);
    }
}
BENCHMARK(BM_BuildSixChartsAndPaint)->Unit(benchmark::kMillisecond);

void BM_ZoomStepPaint(benchmark::State& state) {
    SessionFiles session;
    psy::PsyReportResults results;
    for (const QString& path : session.paths) {
        results.merge(QFileInfo(path).fileName().section(u'_', 0, 0), decode(path),
                      session.dir.path());
    }
    widgets::ChartZoomController zoom;
    zoom.setMaxScale(1000);
    QList<psy::PsyRawSignalChart*> built;
    for (const auto& chart : results.charts().mid(0, 6)) {
        auto* block = new psy::PsyRawSignalChart(chart, {}, &zoom);
        block->resize(1200, psy::PsyRawSignalChart::kHeight);
        built << block;
    }
    QImage canvas(1200, psy::PsyRawSignalChart::kHeight, QImage::Format_ARGB32_Premultiplied);
    bool in = true;
    for (auto _ : state) {
        zoom.zoomBy(in ? 1.25 : 0.8, 0.5);
        in = !in;
        for (auto* block : built) block->plot()->render(&canvas);
    }
    qDeleteAll(built);
}
BENCHMARK(BM_ZoomStepPaint)->Unit(benchmark::kMillisecond);

}  // namespace
