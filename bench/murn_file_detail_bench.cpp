// The Murn file detail panel: opening a 1 MiB and a 5 MiB Python file to its first highlighted
// paint, and switching between eight open tabs.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPlainTextEdit>
#include <QTemporaryDir>

#include "quintarel/widgets/file/murn_file_detail_panel_state.h"

namespace {

QString writeCodeFile(const QTemporaryDir& dir, const QString& name, qint64 bytes) {
    const QByteArray line = "def f(x):  # note\n    return math.sqrt(x) + \"text\" + 42\n";
    QByteArray body;
    body.reserve(bytes + line.size());
    while (body.size() + line.size() <= bytes) body += line;
    QFile file(dir.filePath(name));
    if (file.open(QIODevice::WriteOnly)) file.write(body);
    return file.fileName();
}

void BM_OpenCodeToFirstPaint(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = writeCodeFile(dir, QStringLiteral("big.py"), state.range(0) << 20);
    for (auto _ : state) {
        quintarel::MurnFileDetailPanelState panel(quintarel::MurnFileDetailOptions{});
        panel.resize(800, 700);
        panel.show();
        QElapsedTimer clock;
        clock.start();
        panel._openEntry(quintarel::MurnFileEntry::fromEntity(path));
        while (!panel.tab(path)->codeController) QApplication::processEvents();
        panel.grab();
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
    }
}
BENCHMARK(BM_OpenCodeToFirstPaint)->Arg(1)->Arg(5)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_SwitchEightTabs(benchmark::State& state) {
    QTemporaryDir dir;
    quintarel::MurnFileDetailPanelState panel(quintarel::MurnFileDetailOptions{});
    panel.resize(800, 700);
    panel.show();
    QStringList paths;
    for (int i = 0; i < 8; ++i) {
        paths << writeCodeFile(dir, QStringLiteral("f%1.py").arg(i), 64 * 1024);
        panel._openEntry(quintarel::MurnFileEntry::fromEntity(paths.last()));
        while (!panel.tab(paths.last())->codeController) QApplication::processEvents();
    }
    int next = 0;
    for (auto _ : state) {
        panel.activate(paths[next]);
        panel.grab();
        next = (next + 1) % 8;
    }
}
BENCHMARK(BM_SwitchEightTabs)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
