#include "devserver/fixtures/demo_scenario_package.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "framework/config/config.h"
#include "models/api/harness_api.h"
#include "support/harness_manifest_answers.h"
#include "support/network_fixture.h"
#include "support/run_task.h"
#include "velmora/core/scenario/plugin/scenario_plugin_manifest.h"
#include "velmora/core/scenario/scenario_loader.h"
#include "velmora/core/scenario/scenario_package_resolver.h"
#include "velmora/core/scenario/scenario_resolver.h"
#include "velmora/services/harness_package_directories.h"
#include "velmora/services/harness_sync_service.h"
#include "velmora/support/hostile_archives.h"

namespace {

using devserver::DemoScenarioPackage;
using devserver::ScholarBenchScenarioPackage;
using devserver::ZareveBenchScenarioPackage;
using testing_support::runTask;

// The edition of the stand-in's seeded release.
constexpr int kSeededLanguage = 9;

class DemoScenarioPackageTest : public testing_support::NetworkTest {
protected:
    void SetUp() override {
        NetworkTest::SetUp();
        _merchant = framework::Config::defaultMerchant;
        framework::Config::defaultMerchant = server->settings().demoTenantCode;
        loginAs(server->settings().demoPhone, server->settings().demoPassword);
        options.systemDir = systemDir();
        service = std::make_unique<velmora::HarnessSyncService>(
            std::make_shared<models::HarnessApi>(dioClient), prefs, nullptr, options);
    }
    void TearDown() override {
        framework::Config::defaultMerchant = _merchant;
        NetworkTest::TearDown();
    }

    QString scenarios() const {
        return velmora::HarnessPackageDirectories(systemDir(), server->settings().demoTenantCode)
            .scenarios(kSeededLanguage);
    }
    qsizetype downloads() const {
        return server->http()
            .requestsTo(devserver::PackageHost::pathOf(DemoScenarioPackage::fileName))
            .size();
    }

    QString systemDir() const { return _dir.filePath("system"); }

    velmora::HarnessSyncOptions options;
    std::unique_ptr<velmora::HarnessSyncService> service;

private:
    QTemporaryDir _dir;
    QString _merchant;
};

TEST_F(DemoScenarioPackageTest, TheSeededReleaseServesTheDemoScenarioAndTheSyncInstallsItOnce) {
    // The seeded release as the stand-in answers it, with only its scenarios kept: its demo
    // plug-in names a host beyond loopback.
    const models::HarnessManifest seeded =
        runTask(models::HarnessApi(dioClient).queryHarnessManifest(
            service->buildManifestRequest(std::nullopt, kSeededLanguage)));
    ASSERT_EQ(seeded.scenarios.size(), 4);
    const models::HarnessScenarioItem& item = seeded.scenarios.first();
    EXPECT_EQ(item.scenarioId, DemoScenarioPackage::id);
    EXPECT_EQ(item.version, DemoScenarioPackage::version);
    EXPECT_EQ(item.packageUrl, server->packageUrl(DemoScenarioPackage::fileName));
    EXPECT_EQ(item.sha256, server->packages().sha256(DemoScenarioPackage::fileName));
    testing_support::HarnessManifestAnswers answers(*server);
    answers.set(kSeededLanguage, framework::Json{{"manifestVersion", *seeded.manifestVersion},
                                                 {"scenarios", {item.toJson()}}});

    runTask(service->syncManifest(std::nullopt, false, kSeededLanguage));
    EXPECT_EQ(downloads(), 1);
    const QString installed = scenarios() + "/" + DemoScenarioPackage::id;
    EXPECT_EQ(QDir(installed).entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name),
              (QStringList{"SCENARIO.md", "agents", "schemas", "skills", "ui"}));
    EXPECT_TRUE(QDir(scenarios())
                    .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)
                    .filter(".scenario-")
                    .isEmpty());

    // The definition resolves cleanly against its own package.
    const auto loaded = velmora::ScenarioLoader::readDirectory(scenarios());
    ASSERT_EQ(loaded.size(), 1);
    const velmora::VelmicScenario& scenario = loaded.first();
    ASSERT_TRUE(scenario.ui);
    EXPECT_EQ((*scenario.ui)["layoutPreset"], "dashboard");
    EXPECT_EQ((*scenario.ui)["screens"].size(), 2u);
    const velmora::ScenarioPackage package =
        runTask(velmora::ScenarioPackageResolver().load(scenario));
    velmora::ScenarioResolver::Options resolving;
    resolving.localAgents = package.agents;
    resolving.localSkills = package.skills;
    resolving.packageWarnings = package.warnings;
    const auto resolution = velmora::ScenarioResolver().resolve(scenario, std::nullopt, resolving);
    EXPECT_TRUE(resolution.errors.isEmpty()) << resolution.errors.join("; ").toStdString();
    EXPECT_TRUE(resolution.warnings.isEmpty()) << resolution.warnings.join("; ").toStdString();
    ASSERT_TRUE(resolution.agent);
    EXPECT_EQ(resolution.agent->id, QStringLiteral("followup-analyst"));
    ASSERT_EQ(resolution.resolvedSkills.size(), 1);
    EXPECT_EQ(resolution.resolvedSkills.first().name, QStringLiteral("followup-summary"));

    // A second sync finds it intact and downloads nothing.
    const QStringList before = velmora_testing::treeOf(scenarios());
    runTask(service->syncManifest(std::nullopt, false, kSeededLanguage));
    EXPECT_EQ(downloads(), 1);
    EXPECT_EQ(velmora_testing::treeOf(scenarios()), before);
}

TEST_F(DemoScenarioPackageTest, TheSeededBenchPackageDeclaresItsProvidersAndItsCoordinator) {
    const models::HarnessManifest seeded =
        runTask(models::HarnessApi(dioClient).queryHarnessManifest(
            service->buildManifestRequest(std::nullopt, kSeededLanguage)));
    ASSERT_EQ(seeded.scenarios.size(), 4);
    const models::HarnessScenarioItem& item = seeded.scenarios.at(1);
    EXPECT_EQ(item.scenarioId, ZareveBenchScenarioPackage::id);
    EXPECT_EQ(item.version, ZareveBenchScenarioPackage::version);
    EXPECT_EQ(item.sha256, server->packages().sha256(ZareveBenchScenarioPackage::fileName));
    testing_support::HarnessManifestAnswers answers(*server);
    answers.set(kSeededLanguage, framework::Json{{"manifestVersion", *seeded.manifestVersion},
                                                 {"scenarios", {item.toJson()}}});
    runTask(service->syncManifest(std::nullopt, false, kSeededLanguage));

    const auto loaded = velmora::ScenarioLoader::readDirectory(scenarios());
    ASSERT_EQ(loaded.size(), 1);
    const velmora::VelmicScenario& scenario = loaded.first();
    EXPECT_EQ(scenario.version, QStringLiteral("1.19.0"));
    const auto manifest = velmora::ScenarioPluginManifest::fromScenario(scenario);
    EXPECT_EQ(manifest.domain, QStringLiteral("zareve-bench"));
    EXPECT_EQ(manifest.profileType, QStringLiteral("account"));
    EXPECT_EQ(manifest.hostScope, QStringLiteral("assistant-desktop"));
    for (const char* kind :
         {"subject", "workspace", "bootstrap", "delivery", "renderer", "policy", "artifact"}) {
        EXPECT_EQ(manifest.provider(QString::fromLatin1(kind)),
                  QStringLiteral("velmora.zareve-authoring.%1.v1").arg(QString::fromLatin1(kind)))
            << kind;
    }

    const velmora::ScenarioPackage package =
        runTask(velmora::ScenarioPackageResolver().load(scenario));
    velmora::ScenarioResolver::Options resolving;
    resolving.localAgents = package.agents;
    resolving.localSkills = package.skills;
    resolving.packageWarnings = package.warnings;
    const auto resolution = velmora::ScenarioResolver().resolve(scenario, std::nullopt, resolving);
    EXPECT_TRUE(resolution.errors.isEmpty()) << resolution.errors.join("; ").toStdString();
    EXPECT_TRUE(resolution.warnings.isEmpty()) << resolution.warnings.join("; ").toStdString();
    ASSERT_TRUE(resolution.agent);
    EXPECT_EQ(resolution.agent->id, QStringLiteral("zareve-bench-coordinator"));
    EXPECT_EQ(
        resolution.agent->tools,
        (QList<QString>{"skill", "glob", "grep", "read_file", "write_file", "deliver_zareve_draft",
                        "zareve_validate_draft", "zareve_run_pipeline", "zareve_get_job",
                        "zareve_search_sources", "zareve_fetch_source", "zareve_extract_evidence",
                        "zareve_record_production_page", "zareve_build_chinese_source_batch"}))
        << "the bench's allowlist, in its order";
    ASSERT_EQ(resolution.resolvedSkills.size(), 1);
    EXPECT_EQ(resolution.resolvedSkills.first().name, QStringLiteral("zareve-source-protocol"));
}

TEST_F(DemoScenarioPackageTest, TheSeededResearchBenchCarriesItsProvidersCoordinatorAndExperts) {
    const models::HarnessManifest seeded =
        runTask(models::HarnessApi(dioClient).queryHarnessManifest(
            service->buildManifestRequest(std::nullopt, kSeededLanguage)));
    ASSERT_EQ(seeded.scenarios.size(), 4);
    const models::HarnessScenarioItem& item = seeded.scenarios.at(3);
    EXPECT_EQ(item.scenarioId, ScholarBenchScenarioPackage::id);
    EXPECT_EQ(item.version, ScholarBenchScenarioPackage::version);
    EXPECT_EQ(item.sha256, server->packages().sha256(ScholarBenchScenarioPackage::fileName));
    testing_support::HarnessManifestAnswers answers(*server);
    answers.set(kSeededLanguage, framework::Json{{"manifestVersion", *seeded.manifestVersion},
                                                 {"scenarios", {item.toJson()}}});
    runTask(service->syncManifest(std::nullopt, false, kSeededLanguage));

    const auto loaded = velmora::ScenarioLoader::readDirectory(scenarios());
    ASSERT_EQ(loaded.size(), 1);
    const velmora::VelmicScenario& scenario = loaded.first();
    EXPECT_EQ(scenario.version, QStringLiteral("0.2.0"));
    const auto manifest = velmora::ScenarioPluginManifest::fromScenario(scenario);
    EXPECT_EQ(manifest.domain, QStringLiteral("research"));
    EXPECT_EQ(manifest.profileType, QStringLiteral("project"));
    EXPECT_EQ(manifest.hostScope, QStringLiteral("assistant-desktop"));
    const std::pair<const char*, const char*> providers[] = {
        {"subject", "research.scholar.subject.v1"},
        {"workspace", "research.scholar.workspace.v1"},
        {"bootstrap", "velmora.standard.bootstrap.v1"},
        {"delivery", "velmora.standard.delivery.v1"},
        {"renderer", "velmora.standard.renderer.v1"},
        {"policy", "velmora.standard.policy.v1"},
        {"artifact", "velmora.standard.artifact.v1"}};
    for (const auto& [kind, provider] : providers)
        EXPECT_EQ(manifest.provider(QString::fromLatin1(kind)), QString::fromLatin1(provider))
            << kind;

    const velmora::ScenarioPackage package =
        runTask(velmora::ScenarioPackageResolver().load(scenario));
    velmora::ScenarioResolver::Options resolving;
    resolving.localAgents = package.agents;
    resolving.localSkills = package.skills;
    resolving.packageWarnings = package.warnings;
    const auto resolution = velmora::ScenarioResolver().resolve(scenario, std::nullopt, resolving);
    EXPECT_TRUE(resolution.errors.isEmpty()) << resolution.errors.join("; ").toStdString();
    EXPECT_TRUE(resolution.warnings.isEmpty()) << resolution.warnings.join("; ").toStdString();
    ASSERT_TRUE(resolution.agent);
    EXPECT_EQ(resolution.agent->id, QStringLiteral("scholar-coordinator"));
    EXPECT_EQ(resolution.agent->tools,
              (QList<QString>{"skill", "glob", "grep", "read_file", "scholar_dataset_profile",
                              "deliver_scholar_artifact", "task"}));
    ASSERT_EQ(resolution.resolvedSkills.size(), 1);
    EXPECT_EQ(resolution.resolvedSkills.first().name, QStringLiteral("scholar-workspace-protocol"));
    QStringList experts;
    for (const velmora::VelmicAgent& agent : package.agents)
        if (agent.id != QLatin1String("scholar-coordinator") &&
            agent.mode == velmora::AgentMode::subagent)
            experts.append(agent.id);
    experts.sort();
    EXPECT_EQ(experts, (QStringList{"scholar-chart-visualizer", "scholar-data-analyst",
                                    "scholar-paper-writer"}));
}

}  // namespace
