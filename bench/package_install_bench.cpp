// Installing a 100 MiB plug-in package (plugin.json and one stored entry of random bytes) into a
// fresh directory, from a local archive and from the in-process stand-in's package host.
//
// "install_ms": the wall time of one installation. "max_ui_gap_ms": the longest gap between two
// ticks of a 10 ms timer on the UI thread meanwhile, i.e. how long the window would freeze.
#include <archive.h>
#include <archive_entry.h>
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLoggingCategory>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <memory>
#include <vector>

#include "devserver/dev_server.h"
#include "framework/platform/heap_tuning.h"
#include "support/run_task.h"
#include "ui_gap.h"
#include "velmora/core/package/package_digest.h"
#include "velmora/core/plugin/plugin_installer.h"

namespace {

// 100 MiB less room for plugin.json and the ZIP headers: the package fits the download cap.
constexpr qint64 kPayloadBytes = 100LL * 1024 * 1024 - 4096;

struct Setup {
    std::unique_ptr<QTemporaryDir> folder;
    std::unique_ptr<devserver::DevServer> server;
    QString archive;
    QString digest;
};

Setup& setup() {
    static Setup s;
    return s;
}

void addEntry(struct archive* a, const char* name, const QByteArray& data) {
    struct archive_entry* entry = archive_entry_new();
    archive_entry_set_pathname(entry, name);
    archive_entry_set_filetype(entry, AE_IFREG);
    archive_entry_set_perm(entry, 0644);
    archive_entry_set_size(entry, data.size());
    archive_write_header(a, entry);
    archive_write_data(a, data.constData(), size_t(data.size()));
    archive_entry_free(entry);
}

void writePackage(const QString& path) {
    QByteArray payload(qsizetype(kPayloadBytes), Qt::Uninitialized);
    QRandomGenerator generator(42);
    generator.fillRange(reinterpret_cast<quint32*>(payload.data()),
                        qsizetype(payload.size() / sizeof(quint32)));
    struct archive* a = archive_write_new();
    archive_write_set_format_zip(a);
    archive_write_set_options(a, "zip:compression=store");
    archive_write_open_filename(a, QFile::encodeName(path).constData());
    addEntry(a, "plugin.json", R"({"name": "big", "version": "1.0.0", "description": "Big"})");
    addEntry(a, "assets/payload.bin", payload);
    archive_write_close(a);
    archive_write_free(a);
}

void reportInstall(
    benchmark::State& state,
    const std::function<QCoro::Task<velmora::PluginInstallationResult>(velmora::PluginInstaller&)>&
        install) {
    qint64 worstGap = 0;
    qint64 totalMs = 0;
    int runs = 0;
    for (auto _ : state) {
        QTemporaryDir target;
        velmora::PluginInstaller installer(target.filePath("plugins"));
        QElapsedTimer clock;
        clock.start();
        const auto [result, gap] =
            bench_support::runMeasuringUiGap(install(installer), std::chrono::milliseconds(10));
        if (!result.success) throw std::runtime_error(result.error.value_or("").toStdString());
        worstGap = std::max(worstGap, gap);
        totalMs += clock.elapsed();
        ++runs;
    }
    state.counters["install_ms"] = double(totalMs) / std::max(runs, 1);
    state.counters["max_ui_gap_ms"] = double(worstGap);
}

void BM_InstallFromLocalArchive(benchmark::State& state) {
    const Setup& s = setup();
    reportInstall(state, [&s](velmora::PluginInstaller& installer) {
        velmora::PackageInstallChecks checks;
        checks.expectedSha256 = s.digest;
        return installer.installFromZip(s.archive, checks);
    });
}
BENCHMARK(BM_InstallFromLocalArchive)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_InstallFromStandIn(benchmark::State& state) {
    const Setup& s = setup();
    reportInstall(state, [&s](velmora::PluginInstaller& installer) {
        velmora::PackageInstallChecks checks;
        checks.expectedSha256 = s.digest;
        return installer.installFromUrl(s.server->packageUrl("big.zip"), checks);
    });
}
BENCHMARK(BM_InstallFromStandIn)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    framework::tuneHeap();  // as the application runs
    QCoreApplication app(argc, argv);
    QLoggingCategory::setFilterRules(
        QStringLiteral("*.debug=false\n*.info=false\n*.warning=false\ndevserver.*=false"));
    Setup& s = setup();
    s.folder = std::make_unique<QTemporaryDir>();
    s.archive = s.folder->filePath("big.zip");
    writePackage(s.archive);
    s.digest = velmora::sha256OfFile(s.archive);
    s.server = std::make_unique<devserver::DevServer>();
    s.server->start();
    QFile file(s.archive);
    file.open(QIODevice::ReadOnly);
    s.server->packages().put("big.zip", file.readAll());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
