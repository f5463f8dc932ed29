// The installation preflight's quick run over 1,000 plug-in and 1,000 skill records on two
// platforms (goal: at most 5 ms, since its result is shown at once without a loading phase).
#include <benchmark/benchmark.h>

#include <QList>
#include <QString>

#include "velmora/widgets/harness/preflight/preflight_models.h"

namespace {

template <class Package, class IdField>
QList<Package> registryPackages(int count, IdField idField, const char* prefix) {
    const char* capabilities[] = {"[]", R"(["shell"])", R"(["local_fs","python"])", nullptr};
    const char* platforms[] = {"[]", R"(["desktop"])", R"(["desktop","mobile"])", nullptr};
    QList<Package> packages;
    for (int i = 0; i < count; ++i) {
        Package p;
        p.*idField = QStringLiteral("%1-%2").arg(QLatin1String(prefix)).arg(i % 400);
        p.version = QStringLiteral("1.%1.0").arg(i % 13);
        if (const char* c = capabilities[i % 4]) p.requiredCapabilitiesJson = QString::fromUtf8(c);
        if (const char* a = platforms[(i / 4) % 4]) p.allowedPlatformsJson = QString::fromUtf8(a);
        if (i % 9 == 0) p.status = 0;
        packages.append(p);
    }
    return packages;
}

void BM_QuickPreflightTwoPlatforms(benchmark::State& state) {
    const auto plugins = registryPackages<models::HarnessPluginPackage>(
        1000, &models::HarnessPluginPackage::pluginId, "plugin");
    const auto skills = registryPackages<models::HarnessSkillPackage>(
        1000, &models::HarnessSkillPackage::skillId, "skill");
    const QList<QString> platforms = {QStringLiteral("desktop"), QStringLiteral("mobile")};
    for (auto _ : state) {
        benchmark::DoNotOptimize(velmora::runQuickPreflight(platforms, plugins, skills));
    }
}
BENCHMARK(BM_QuickPreflightTwoPlatforms)->Unit(benchmark::kMillisecond);

}  // namespace
