#include "client/features/creative/kernel/research_creative_run_service.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "client/features/creative/kernel/creative_workbench_bootstrap.h"
#include "creative_launch_fixture.h"
#include "devserver/fixtures/demo_scenario_package.h"
#include "framework/core/errors.h"
#include "support/run_task.h"
#include "velmora/core/scenario/plugin/capability/built_in_scenario_capability_registries.h"
#include "velmora/core/scenario/plugin/scenario_app_resolver.h"
#include "velmora/core/scenario/plugin/scenario_plugin_manifest.h"

namespace {

using client::CreativeWorkbenchLaunch;
using client::ResearchCreativeRunService;
using devserver::CreativeBenchScenarioPackage;
using framework::Json;
using testing_support::runTask;
using velmora::ScenarioRun;

// The stand-in's creative-bench scenario as the registry reads it.
velmora::VelmicScenario benchScenario(CreativeBenchScenarioPackage::Variant variant) {
    for (const auto& [path, bytes] : CreativeBenchScenarioPackage::files(variant)) {
        if (path == QLatin1String("SCENARIO.md")) {
            return velmora::VelmicScenario::fromMarkdown(QStringLiteral("/pkg/SCENARIO.md"),
                                                         QString::fromUtf8(bytes));
        }
    }
    return {};
}

class ResearchCreativeRunServiceTest : public ::testing::Test {
protected:
    // A launch of the package for account 7 in its supervisor workspace, resolved and activated
    // over the bench's own providers.
    CreativeWorkbenchLaunch launch(CreativeBenchScenarioPackage::Variant variant =
                                       CreativeBenchScenarioPackage::Variant::standard) {
        const velmora::VelmicScenario scenario = benchScenario(variant);
        auto binding = agent_benches::CreativeBenchHostBinding::_create(7, "supervisor_7");
        const velmora::ScenarioAppResolver resolver(
            velmora::createCreativeStudioScenarioCapabilityRegistry());
        auto composition =
            runTask(resolver.resolve(velmora::ScenarioPluginManifest::fromScenario(scenario),
                                     scenario, binding.subject, true));
        auto activation = runTask(velmora::ScenarioAppActivator().activate(composition));
        return {std::move(binding), std::move(composition), std::move(activation)};
    }

    ResearchCreativeRunService service(std::optional<QString> language = std::nullopt) {
        return ResearchCreativeRunService(
            velmora::ScopedRunRootResolver([]() -> QCoro::Task<QString> { co_return "7"; },
                                           [this] { return _dir.path(); }),
            [language] { return language; });
    }

    QString root() const { return _dir.filePath("accounts/7/scenario_runs"); }
    Json runJson(const QString& runDirectory) const {
        QFile file(QDir(runDirectory).filePath("run.json"));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << runDirectory.toStdString();
        return framework::json::parse(file.readAll());
    }
    void writeRunJson(const QString& runDirectory, const Json& run) const {
        QFile file(QDir(runDirectory).filePath("run.json"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(QByteArray::fromStdString(run.dump()));
    }
    QString runDir(const ScenarioRun& run) const {
        return QDir(root()).filePath("runs/" + run.runId);
    }

    QString workspace = QStringLiteral("/home/user/velmora/accounts/7/workspace");

private:
    QTemporaryDir _dir;
};

TEST_F(ResearchCreativeRunServiceTest, ACompatibleRunIsReusedAndAnyChangeOfLaunchStartsANewOne) {
    auto svc = service();
    CreativeWorkbenchLaunch current = launch();
    const ScenarioRun first = runTask(svc.openOrCreate(current, workspace));

    const Json stored = runJson(runDir(first));
    EXPECT_EQ(stored.value("benchId", Json()), "creative");
    EXPECT_EQ(stored.value("scenarioType", Json()), 8);
    EXPECT_EQ(stored.value("ownerUserId", Json()), 7);
    EXPECT_EQ(stored.value("workspaceId", Json()), "supervisor_7");
    EXPECT_EQ(stored.value("workspacePath", Json()), workspace.toStdString());
    QStringList hostKeys;
    for (const auto& [key, value] : stored.at("hostContext").items()) {
        hostKeys.append(QString::fromStdString(key));
    }
    EXPECT_EQ(hostKeys,
              (QStringList{"module", "profileType", "profileId", "workspaceId", "workspacePath",
                           "sapComposition", "sapCompositionDigest", "sapActivatedProviders"}));
    EXPECT_EQ(stored.at("hostContext").at("sapActivatedProviders").size(), 7u);
    EXPECT_TRUE(stored.at("scenarioSnapshot").contains("contentHash"));
    EXPECT_EQ(first.state.value("schemaVersion", Json()), "creative_bench_run/v1");

    EXPECT_EQ(runTask(svc.openOrCreate(current, workspace)).runId, first.runId);
    const ScenarioRun elsewhere = runTask(svc.openOrCreate(current, workspace + "-other"));
    EXPECT_NE(elsewhere.runId, first.runId) << "another workspace path";
    CreativeWorkbenchLaunch upgraded = launch(CreativeBenchScenarioPackage::Variant::secondVersion);
    const ScenarioRun newer = runTask(svc.openOrCreate(upgraded, workspace));
    EXPECT_NE(newer.runId, first.runId) << "another scenario version";
    EXPECT_TRUE(QFile::exists(QDir(runDir(first)).filePath("run.json"))) << "the old run stays";

    // A run of the first metadata schema is never reused.
    Json legacy = runJson(runDir(first));
    legacy["metaSchemaVersion"] = 1;
    writeRunJson(runDir(first), legacy);
    const ScenarioRun again = runTask(svc.openOrCreate(current, workspace));
    EXPECT_NE(again.runId, first.runId);
    runTask(current.dispose());
    runTask(upgraded.dispose());
}

TEST_F(ResearchCreativeRunServiceTest, LegacyLanguageRunsMoveUpUnlessTheirNameIsTaken) {
    auto plain = service();
    CreativeWorkbenchLaunch current = launch();
    const ScenarioRun moved = runTask(plain.openOrCreate(current, workspace));
    const ScenarioRun taken = runTask(plain.openOrCreate(current, workspace + "-b"));
    // One run lies only in the legacy partition, the other in both places.
    const QString legacyRuns = QDir(root()).filePath("zh/runs");
    ASSERT_TRUE(QDir().mkpath(legacyRuns));
    ASSERT_TRUE(QDir().rename(runDir(moved), QDir(legacyRuns).filePath(moved.runId)));
    ASSERT_TRUE(QDir().mkpath(QDir(legacyRuns).filePath(taken.runId)));

    auto migrating = service(QStringLiteral(" ZH "));
    const ScenarioRun opened = runTask(migrating.openOrCreate(current, workspace));
    EXPECT_NE(opened.runId, moved.runId) << "a migrated run carries its own workspace path";
    EXPECT_EQ(runJson(runDir(moved)).value("workspacePath", Json()),
              QDir(runDir(moved)).filePath("workspace").toStdString());
    EXPECT_TRUE(QDir(QDir(legacyRuns).filePath(taken.runId)).exists())
        << "a name already under runs/ stays in the legacy folder";
    EXPECT_TRUE(QDir(legacyRuns).exists()) << "a legacy folder that is not empty is kept";

    QDir(QDir(legacyRuns).filePath(taken.runId)).removeRecursively();
    runTask(migrating.openOrCreate(current, workspace));
    EXPECT_FALSE(QDir(QDir(root()).filePath("zh")).exists()) << "empty folders are removed";
    runTask(current.dispose());
}

TEST_F(ResearchCreativeRunServiceTest, PersistingWithoutADraftKeepsTheStoredDraft) {
    auto svc = service();
    CreativeWorkbenchLaunch current = launch();
    const ScenarioRun created = runTask(svc.openOrCreate(current, workspace));
    const Json draft{{"spec", "{\"version\":\"creative-spec/v1\"}"}, {"revision", 3}};
    const ScenarioRun withDraft =
        runTask(svc.persistRuntime(draft, created, "sandbox-1", "session-1"));
    const ScenarioRun later =
        runTask(svc.persistRuntime(std::nullopt, withDraft, "sandbox-2", "session-2"));
    const ScenarioRun reopened = runTask(svc.openOrCreate(current, workspace));
    EXPECT_EQ(reopened.runId, created.runId);
    EXPECT_EQ(reopened.state.value("creativeDraft", Json()), draft);
    EXPECT_EQ(reopened.sessionId, QStringLiteral("session-2"));
    EXPECT_EQ(reopened.sandboxId, QStringLiteral("sandbox-2"));
    EXPECT_EQ(later.state.value("schemaVersion", Json()), "creative_bench_run/v1");
    runTask(current.dispose());
}

class CreativeRunAccountTest : public creative_testing::CreativeLaunchTest {};

TEST_F(CreativeRunAccountTest, WithoutALoggedInUserTheRunRootIsRefused) {
    ResearchCreativeRunService svc(ResearchCreativeRunService::_defaultRootResolver(*store),
                                   [] { return std::nullopt; });
    CreativeWorkbenchLaunch none;
    none.composition.scenario = benchScenario(CreativeBenchScenarioPackage::Variant::standard);
    try {
        runTask(svc.openOrCreate(none, "/tmp/ws"));
        FAIL() << "opened";
    } catch (const framework::StateError& e) {
        EXPECT_STREQ(e.what(), "creative_bench.author_unavailable");
    }
}

}  // namespace
