// The report export's copy of a session folder (a few raw recordings and side files) beside
// `cp -r` of the same folder, on the same disk: the export should reach at least 80% of the
// hand copy's rate. SESSION_COPY_MB sets the folder's size (default 1024).
#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "client/features/subject/psy_report/psy_report_export.h"

namespace {

qint64 folderMegabytes() {
    bool ok = false;
    const qint64 mb = qEnvironmentVariable("SESSION_COPY_MB").toLongLong(&ok);
    return ok && mb > 0 ? mb : 1024;
}

// Three raw recordings sharing the size, and the small side files.
struct SessionFolder {
    QTemporaryDir dir;
    QString source;
    qint64 bytes = 0;

    SessionFolder() {
        source = dir.filePath(QStringLiteral("5_6_S_1/20261219120000000001"));
        QDir().mkpath(source);
        QByteArray chunk(1 << 20, '\0');
        for (qsizetype i = 0; i < chunk.size(); ++i) chunk[i] = char('0' + i % 10);
        const qint64 perFile = folderMegabytes() / 3 + 1;
        for (const char* name : {"RespiBAN_1.txt", "CardioBAN_1.txt", "biosignalsplux_1.txt"}) {
            QFile f(QDir(source).filePath(QLatin1String(name)));
            if (!f.open(QIODevice::WriteOnly)) return;
            for (qint64 m = 0; m < perFile; ++m) bytes += f.write(chunk);
        }
        for (const char* name : {"session.json", "marks.json", "breath_stage.json"}) {
            QFile f(QDir(source).filePath(QLatin1String(name)));
            if (f.open(QIODevice::WriteOnly)) bytes += f.write("[]");
        }
    }
};

SessionFolder& folder() {
    static SessionFolder instance;
    return instance;
}

void BM_ExportCopy(benchmark::State& state) {
    SessionFolder& session = folder();
    const QString target = session.dir.filePath(QStringLiteral("export/20261219120000000001"));
    for (auto _ : state) {
        client::psy_report::copySessionFolder(session.source, target);
        state.PauseTiming();
        QDir(target).removeRecursively();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * session.bytes);
}
BENCHMARK(BM_ExportCopy)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_CpDashR(benchmark::State& state) {
    SessionFolder& session = folder();
    const QString target = session.dir.filePath(QStringLiteral("cp/20261219120000000001"));
    QDir().mkpath(session.dir.filePath(QStringLiteral("cp")));
    for (auto _ : state) {
        // Neither copy syncs: both end when the page cache holds the files.
        QProcess::execute(QStringLiteral("cp"), {QStringLiteral("-r"), session.source, target});
        state.PauseTiming();
        QDir(target).removeRecursively();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * session.bytes);
}
BENCHMARK(BM_CpDashR)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace
