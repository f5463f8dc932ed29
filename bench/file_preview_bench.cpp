// The file preview panel's open of a large file: from the open to the first paint of its view,
// for plain text, highlighted JSON and Python (at the 5 MiB read cap) and a picture; and the
// resident memory a large pretty-printed JSON preview takes while open and keeps after its tab
// closes.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QPlainTextEdit>
#include <QTemporaryDir>

#include "framework/widgets/code_highlighter.h"
#include "process_memory.h"
#include "velmora/widgets/resource/file_preview_panel.h"
#include "velmora/widgets/resource/file_view_parts.h"

namespace {

QString writeText(const QTemporaryDir& dir, const QString& name, qint64 bytes,
                  const QByteArray& line) {
    const QString path = dir.filePath(name);
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    QByteArray chunk;
    while (chunk.size() < 64 * 1024) chunk += line;
    for (qint64 written = 0; written < bytes; written += chunk.size())
        file.write(chunk.left(std::min<qint64>(chunk.size(), bytes - written)));
    return path;
}

// Opens the file in a new panel and waits until its view is loaded and painted once.
void openAndPaint(benchmark::State& state, const QString& path) {
    for (auto _ : state) {
        velmora::FilePreviewPanel panel({{QFileInfo(path).absolutePath()}});
        panel.resize(1280, 800);
        panel.show();
        bool loaded = false;
        QObject::connect(&panel, &velmora::FilePreviewPanel::fileLoaded, &panel,
                         [&] { loaded = true; });
        velmora::WorkspaceFile file;
        file.path = path;
        file.name = QFileInfo(path).fileName();
        panel._openFile(file);
        while (!loaded) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        // A picture is decoded after its tab is ready.
        if (auto* image = panel.findChild<velmora::FileImageView*>())
            while (image->image().isNull() && image->message().isEmpty())
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        QImage frame(panel.size(), QImage::Format_ARGB32_Premultiplied);
        panel.render(&frame);
        benchmark::DoNotOptimize(frame.bits());
    }
}

void BM_OpenText(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = writeText(dir, QStringLiteral("log.txt"), state.range(0) * 1024 * 1024,
                                   "2026-12-29 07:00:00 INFO a line of a long log file\n");
    openAndPaint(state, path);
}
BENCHMARK(BM_OpenText)->Arg(1)->Arg(5)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_OpenHighlighted(benchmark::State& state) {
    QTemporaryDir dir;
    const bool json = state.range(0) == 0;
    const QString path =
        json ? writeText(dir, QStringLiteral("data.json"), 5 * 1000 * 1000,
                         "{\"subject\": \"S0001\", \"score\": 12.5, \"valid\": true},\n")
             : writeText(dir, QStringLiteral("main.py"), 5 * 1000 * 1000,
                         "def score(x):  # a comment\n    return \"value\" if x else None\n");
    openAndPaint(state, path);
}
BENCHMARK(BM_OpenHighlighted)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_OpenPicture(benchmark::State& state) {
    QTemporaryDir dir;
    QImage image(4000, 4000, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    const QString path = dir.filePath(QStringLiteral("scan.png"));
    image.save(path);
    openAndPaint(state, path);
}
BENCHMARK(BM_OpenPicture)->Unit(benchmark::kMillisecond)->UseRealTime();

// A pretty-printed JSON file of about 4.4 MB: one short line per key.
QString writePrettyJson(const QTemporaryDir& dir) {
    const QString path = dir.filePath(QStringLiteral("records.json"));
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write("[\n");
    for (int i = 0; file.size() < 4400 * 1000; ++i)
        file.write(QStringLiteral("  {\n    \"subject\": \"S%1\",\n    \"score\": %2,\n"
                                  "    \"valid\": true\n  },\n")
                       .arg(i, 5, 10, QLatin1Char('0'))
                       .arg(i % 100)
                       .toUtf8());
    file.write("  null\n]\n");
    return path;
}

// Opens the file in a panel, widens the panel, shows the file's end (where every line has been
// appended and painted) and closes its tab: the counters are the resident growth over the idle
// process while the preview is open and after its tab closed and the deferred deletes ran. A
// 4.2 MiB file: 176 MiB open (8 MiB after the close) while a width change gave every line a
// layout object of its own, 68 MiB since it does not (resizeKeepingLayouts); most of what is
// left is Qt's text document of the whole file, its blocks and its copy of the text.
void BM_LargeJsonMemory(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = writePrettyJson(dir);
    double open = 0;
    double closed = 0;
    for (auto _ : state) {
        velmora::FilePreviewPanel panel({{QFileInfo(path).absolutePath()}});
        panel.resize(1280, 800);
        panel.show();
        bool loaded = false;
        QObject::connect(&panel, &velmora::FilePreviewPanel::fileLoaded, &panel,
                         [&] { loaded = true; });
        for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
        bench_support::trimHeap();
        const double idle = double(bench_support::residentKiB());
        velmora::WorkspaceFile file;
        file.path = path;
        file.name = QFileInfo(path).fileName();
        panel._openFile(file);
        while (!loaded) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        auto* view = panel.findChild<QPlainTextEdit*>(QStringLiteral("textPreview"));
        auto* highlighter =
            view ? view->document()->findChild<framework::CodeHighlighter*>() : nullptr;
        const auto whole = [&] {
            return view && view->document()->characterCount() >= QFileInfo(path).size() &&
                   (!highlighter || !highlighter->hasPendingBlocks());
        };
        while (view && !whole()) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        // The user widens the panel (a window or splitter drag): the view changes width.
        panel.resize(1400, 800);
        QCoreApplication::processEvents();
        if (view) view->moveCursor(QTextCursor::End);
        QImage frame(panel.size(), QImage::Format_ARGB32_Premultiplied);
        panel.render(&frame);
        benchmark::DoNotOptimize(frame.bits());
        open = double(bench_support::residentKiB()) - idle;
        panel._closeTab(path);
        for (int i = 0; i < 5; ++i) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QCoreApplication::processEvents();
        }
        closed = double(bench_support::residentKiB()) - idle;
    }
    state.counters["open_MiB"] = open / 1024;
    state.counters["after_close_MiB"] = closed / 1024;
    state.counters["file_MiB"] = double(QFileInfo(path).size()) / (1024 * 1024);
}
BENCHMARK(BM_LargeJsonMemory)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
