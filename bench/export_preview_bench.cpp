// The export preview of a wide snapshot: 10 rows of 5,000 columns opened as the dialog over a
// window (built, laid out and painted), and its horizontal scroll frames.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QScrollBar>
#include <QTableView>
#include <algorithm>
#include <vector>

#include "client/features/export/widgets/preview_data_dialog.h"
#include "frame_percentiles.h"

namespace {

using bench_support::p99;

client::PreviewData preview(int rows, int columns) {
    client::PreviewSnapshotData part;
    for (int c = 0; c < columns; ++c) {
        part.columns.append({QStringLiteral("k%1").arg(c),
                             QStringLiteral("问卷%1_第%2题").arg(c / 50).arg(c % 50),
                             QStringLiteral("questionnaire")});
    }
    for (int r = 0; r < rows; ++r) {
        models::CohortSnapshotRow row;
        row.subjectId = r + 1;
        row.nickname = QStringLiteral("被试%1").arg(r);
        for (int c = 0; c < columns; ++c) {
            row.values.insert(part.columns[c].key, c % 4 == 0 ? framework::Json("选项文本")
                                                              : framework::Json(r * 0.5 + c));
        }
        part.rows.append(row);
    }
    client::PreviewData data;
    data.scheme = models::ExportScheme::wideSnapshot;
    data.totalSubjects = rows;
    data.previewCount = rows;
    data.snapshotPreview = std::move(part);
    return data;
}

void BM_PreviewOpen(benchmark::State& state) {
    const client::PreviewData data = preview(10, 5000);
    QWidget window;
    window.resize(1400, 900);
    window.show();
    QImage target(1400, 900, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        auto* dialog = new client::PreviewDataDialog(data, &window);
        dialog->show();
        QApplication::processEvents();
        window.render(&target);
        benchmark::DoNotOptimize(target.bits());
        state.PauseTiming();
        delete dialog;
        QApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PreviewOpen)->Unit(benchmark::kMillisecond)->Iterations(10);

// 240 px sideways a frame and the window's own repaint through its backing store (what stays
// visible moves, the exposed strip is painted); "full_repaint_p99_ms" also paints the whole
// window into a picture after each step, the cost of a frame that exposes everything.
void BM_PreviewScrollFrame(benchmark::State& state) {
    const client::PreviewData data = preview(10, 5000);
    QWidget window;
    window.resize(1400, 900);
    window.show();
    auto* dialog = new client::PreviewDataDialog(data, &window);
    dialog->show();
    QApplication::processEvents();
    QImage target(1400, 900, QImage::Format_ARGB32_Premultiplied);
    QScrollBar* across = dialog->table()->horizontalScrollBar();
    std::vector<double> frames;
    std::vector<double> full;
    QElapsedTimer timer;
    for (auto _ : state) {
        timer.start();
        across->setValue(across->value() + 240 >= across->maximum() ? 0 : across->value() + 240);
        QApplication::processEvents();
        frames.push_back(double(timer.nsecsElapsed()) / 1e6);
        timer.start();
        window.render(&target);
        full.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    state.counters["p99_ms"] = p99(frames);
    state.counters["full_repaint_p99_ms"] = p99(full);
}
BENCHMARK(BM_PreviewScrollFrame)->Iterations(300)->Unit(benchmark::kMillisecond);

}  // namespace
