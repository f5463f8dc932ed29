// The Murn file detail panel: opening a 1 MiB and a 5 MiB Python file to its first highlighted
// paint (of its first lines: a large file's whole text follows from a worker), then until the
// whole text is shown and its last line highlighted, with the longest stall of the UI thread on
// the way (1 ms probe timer), and switching between eight open tabs.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextLayout>
#include <QThreadPool>
#include <QTimer>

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
        // A user opens one file at a time: the last one's worker has finished.
        QThreadPool::globalInstance()->waitForDone();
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

void BM_OpenCodeUntilHighlighted(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = writeCodeFile(dir, QStringLiteral("big.py"), state.range(0) << 20);
    qint64 longest = 0;
    for (auto _ : state) {
        // A user opens one file at a time: the last one's worker has finished.
        QThreadPool::globalInstance()->waitForDone();
        quintarel::MurnFileDetailPanelState panel(quintarel::MurnFileDetailOptions{});
        panel.resize(800, 700);
        panel.show();
        QElapsedTimer clock;
        clock.start();
        panel._openEntry(quintarel::MurnFileEntry::fromEntity(path));
        while (!panel.tab(path)->codeController) QApplication::processEvents();
        panel.grab();
        qint64 last = clock.elapsed();
        QTimer probe;
        probe.setInterval(1);
        QObject::connect(&probe, &QTimer::timeout, [&] {
            longest = std::max(longest, clock.elapsed() - last);
            last = clock.elapsed();
        });
        probe.start();
        const auto shown = [&] { return panel.tab(path)->codeController->document(); };
        while (shown()->characterCount() <= panel.tab(path)->content->size())
            QApplication::processEvents(QEventLoop::AllEvents, 5);
        // The last line ends in a string, so it has formats once it is highlighted.
        const QTextBlock tail = shown()->lastBlock().previous();
        while (tail.layout()->formats().isEmpty())
            QApplication::processEvents(QEventLoop::AllEvents, 5);
        longest = std::max(longest, clock.elapsed() - last);
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
    }
    state.counters["longest_stall_ms"] = double(longest);
}
BENCHMARK(BM_OpenCodeUntilHighlighted)->Arg(5)->UseManualTime()->Unit(benchmark::kMillisecond);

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
