// The login preload of the resource registry over a tenant with 3 languages, each holding 20
// plug-ins (an agent and a skill component each) and 10 standalone skills: every namespace read
// from disk and its resource graph built, on the UI thread.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QCoroTask>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "framework/platform/heap_tuning.h"
#include "velmora/core/path/unified_path_service.h"
#include "velmora/core/plugin/plugin_loader.h"
#include "velmora/core/registry/resource_registry.h"

namespace {

void write(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly)) file.write(bytes);
}

void fillTenant(const QString& tenantDir) {
    for (const char* language : {"zh", "en", "law"}) {
        const QString base = tenantDir + u'/' + QLatin1String(language);
        for (int p = 0; p < 20; ++p) {
            const QString plugin = base + QStringLiteral("/plugins/p%1").arg(p);
            write(plugin + "/plugin.json",
                  QStringLiteral(R"({"name": "p%1", "version": "1.0.0", "description": "d"})")
                      .arg(p)
                      .toUtf8());
            write(plugin + "/agents/a.md",
                  QStringLiteral("---\nname: agent-%1\ntools: [read, write]\n---\nPrompt")
                      .arg(p)
                      .toUtf8());
            write(plugin + "/skills/s.md",
                  QStringLiteral("---\nname: plugin-skill-%1\n---\nBody").arg(p).toUtf8());
        }
        for (int s = 0; s < 10; ++s) {
            write(base + QStringLiteral("/skills/s%1/SKILL.md").arg(s),
                  QStringLiteral("---\nname: skill-%1\ndescription: d\nrequires: [kb.x]\n---\nBody")
                      .arg(s)
                      .toUtf8());
        }
    }
}

void BM_PreloadThreeLanguagesOfTwentyPluginsAndTenSkills(benchmark::State& state) {
    QTemporaryDir home;
    qputenv("HOME", home.path().toLocal8Bit());
    qunsetenv("XDG_DATA_HOME");  // the account folders follow HOME then
    QStandardPaths::setTestModeEnabled(true);
    auto& paths = velmora::UnifiedPathService::instance();
    fillTenant(paths.getSystemDir() + QStringLiteral("/m1"));
    for (auto _ : state) {
        velmora::ResourceRegistry registry(paths, std::make_shared<velmora::PluginLoader>());
        QCoro::waitFor(registry.preloadAll(QStringLiteral("bench"), QStringLiteral("m1")));
        benchmark::DoNotOptimize(registry.nodeCount());
    }
}
BENCHMARK(BM_PreloadThreeLanguagesOfTwentyPluginsAndTenSkills)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    framework::tuneHeap();  // as the application runs
    qputenv("QT_LOGGING_RULES", "velmora.*=false");
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
