#include "client/features/creative/kernel/creative_workbench_bootstrap.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "client/features/creative/kernel/creative_bench_launch_diagnosis.h"
#include "client/features/creative/kernel/research_account_creative_binding_resolver.h"
#include "creative_launch_fixture.h"
#include "framework/core/errors.h"
#include "velmora/core/path/unified_path_service.h"
#include "velmora/core/registry/resource_registry.h"
#include "velmora/core/scenario/plugin/scenario_plugin_manifest.h"
#include "velmora/core/vfs/vfs_context.h"
#include "velmora/core/workspace/workspace_manager.h"
#include "velmora/stores/agent_execution_store.h"
#include "velmora/stores/workspace_store.h"

namespace {

using client::CreativeBenchLaunchDiagnosis;
using client::CreativeWorkbenchBootstrap;
using client::CreativeWorkbenchLaunch;
using creative_testing::Variant;
using framework::Json;
using testing_support::runTask;

class CreativeWorkbenchBootstrapTest : public creative_testing::CreativeLaunchTest {
protected:
    void SetUp() override {
        CreativeLaunchTest::SetUp();
        resolver = std::make_unique<client::ResearchAccountCreativeBindingResolver>(
            *store, velmora::WorkspaceManager::instance(), locator);
        bootstrap = std::make_unique<CreativeWorkbenchBootstrap>(*registry, *resolver);
    }
    void TearDown() override {
        bootstrap.reset();
        resolver.reset();
        CreativeLaunchTest::TearDown();
    }

    // The launch's failure as its diagnosis code and the error's own text.
    std::pair<QString, QString> failureOfLaunch() {
        try {
            CreativeWorkbenchLaunch launch = runTask(bootstrap->launch());
            runTask(launch.dispose());
        } catch (const std::exception& e) {
            return {CreativeBenchLaunchDiagnosis::from(std::current_exception()).code,
                    QString::fromUtf8(e.what())};
        }
        return {QStringLiteral("launched"), {}};
    }

    std::unique_ptr<client::ResearchAccountCreativeBindingResolver> resolver;
    std::unique_ptr<CreativeWorkbenchBootstrap> bootstrap;
};

TEST_F(CreativeWorkbenchBootstrapTest, TheSeededPackageLaunchesBoundToTheAccountWorkspace) {
    const QString accountId = loginAccount();
    syncSeededRelease();
    ASSERT_TRUE(QFile::exists(QDir(systemScenariosDir()).filePath("creative-bench/SCENARIO.md")))
        << "the stand-in's release carries the bench package";
    preloadRegistry();

    CreativeWorkbenchLaunch launch = runTask(bootstrap->launch());
    const QString workspaceId = QStringLiteral("supervisor_") + accountId;
    EXPECT_EQ(launch.binding.subject.profileType, QStringLiteral("account"));
    EXPECT_EQ(launch.binding.subject.profileId, store->userId());
    EXPECT_EQ(launch.binding.subject.workspaceId, workspaceId);
    EXPECT_EQ(launch.composition.scenario.id, QStringLiteral("creative-bench"));
    EXPECT_EQ(launch.composition.scenario.version, QStringLiteral("1.4.0"));
    EXPECT_EQ(launch.composition.workspaceId, workspaceId);
    QList<QString> expected;
    for (const auto kind : velmora::kScenarioCapabilityKinds) {
        expected.append(CreativeWorkbenchBootstrap::requiredProviderId(kind));
    }
    EXPECT_EQ(launch.activation.receipt.activatedProviders, expected);

    // The account's supervisor workspace is current and the global stores look at it.
    const auto& current = velmora::WorkspaceManager::instance().currentWorkspace();
    ASSERT_TRUE(current);
    EXPECT_EQ(current->id, workspaceId);
    EXPECT_EQ(current->name, QStringLiteral("创作工作台"));
    ASSERT_TRUE(execution->vfsContext());
    EXPECT_EQ(execution->vfsContext()->workspaceRoot(), current->physicalPath);
    EXPECT_EQ(workspaceStore->rootDirectory(), current->physicalPath);
    EXPECT_EQ(workspaceStore->currentDirectory(), current->physicalPath);

    ASSERT_TRUE(launch.activation.handle);
    EXPECT_FALSE(launch.activation.handle->disposed());
    runTask(launch.dispose());
    EXPECT_TRUE(launch.activation.handle->disposed());
}

TEST_F(CreativeWorkbenchBootstrapTest, AnInstallationThatIsNotExactlyTheBenchEndsWithItsCode) {
    struct Case {
        const char* name;
        std::function<void()> install;
        const char* error;  // the launch's own text
        const char* title;  // the diagnosis shown
    };
    const auto replaceInScenario = [this](const QByteArray& from, const QByteArray& to) {
        installVariant(Variant::standard);
        QFile file(QDir(systemScenariosDir()).filePath("creative-bench/SCENARIO.md"));
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        QByteArray text = file.readAll();
        ASSERT_TRUE(text.contains(from));
        text.replace(from, to);
        file.resize(0);
        file.write(text);
    };
    const Case cases[] = {
        {"nothing installed", [] {}, "creative_bench.scenario_unavailable",
         "Creative Bench Scenario 未被注册表加载"},
        {"two enabled versions",
         [this] {
             installVariant(Variant::standard);
             installVariant(Variant::secondVersion, true);
         },
         "creative_bench.scenario_ambiguous", "Creative Bench Scenario 版本存在歧义"},
        {"another renderer",
         [&] { replaceInScenario("renderer: scenario-card", "renderer: web-page"); },
         "creative_bench.scenario_unavailable", "Creative Bench Scenario 未被注册表加载"},
        {"another host scope",
         [&] {
             replaceInScenario("  hostScope: assistant-desktop\n  providers:",
                               "  hostScope: mobile-app\n  providers:");
         },
         "creative_bench.manifest_contract_invalid", "Scenario manifest 或 Provider 不兼容"},
        {"missing provider", [this] { installVariant(Variant::missingProvider); },
         "creative_bench.provider_not_allowed:artifact", "Scenario manifest 或 Provider 不兼容"},
    };
    loginAccount();
    for (const Case& c : cases) {
        QDir(systemScenariosDir()).removeRecursively();
        QDir(velmora::UnifiedPathService::instance().getAccountScenariosDir(
                 QString::number(store->userId())))
            .removeRecursively();
        c.install();
        preloadRegistry();
        const auto [code, error] = failureOfLaunch();
        EXPECT_EQ(error, QString::fromUtf8(c.error)) << c.name;
        EXPECT_EQ(CreativeBenchLaunchDiagnosis::from(
                      std::make_exception_ptr(framework::StateError(QString::fromUtf8(c.error))))
                      .title,
                  QString::fromUtf8(c.title))
            << c.name;
    }
    EXPECT_FALSE(velmora::WorkspaceManager::instance().currentWorkspace())
        << "a refused scenario binds no workspace";
}

TEST_F(CreativeWorkbenchBootstrapTest, ARegistryThatHasNotPreloadedRefusesTheLaunch) {
    loginAccount();
    installVariant(Variant::standard);
    EXPECT_EQ(failureOfLaunch().second,
              QStringLiteral("creative_bench.resource_registry_unavailable"));
}

TEST(CreativeWorkbenchManifestTest, TheContractComesFirstThenProvidersInKindOrder) {
    const auto manifest = [](const char* hostScope, std::function<void(Json&)> change) {
        Json providers = Json::object();
        for (const auto kind : velmora::kScenarioCapabilityKinds) {
            providers[velmora::scenarioCapabilityKindName(kind).toStdString()] =
                CreativeWorkbenchBootstrap::requiredProviderId(kind);
        }
        change(providers);
        return velmora::ScenarioPluginManifest::fromJson(Json{{"schemaVersion", 2},
                                                              {"scenarioId", "creative-bench"},
                                                              {"version", "1.4.0"},
                                                              {"domain", "creative-studio"},
                                                              {"profileType", "account"},
                                                              {"hostScope", hostScope},
                                                              {"providers", providers}});
    };
    const auto failureOf = [](const velmora::ScenarioPluginManifest& m) -> QString {
        try {
            CreativeWorkbenchBootstrap::_verifyManifest(m);
        } catch (const framework::StateError& e) {
            return QString::fromUtf8(e.what());
        }
        return QStringLiteral("accepted");
    };
    EXPECT_EQ(failureOf(manifest("assistant-desktop", [](Json&) {})), "accepted");
    EXPECT_EQ(failureOf(manifest("assistant-desktop",
                                 [](Json& p) {
                                     p["subject"] = "velmora.standard.subject.v1";
                                     p["policy"] = "velmora.standard.policy.v1";
                                 })),
              "creative_bench.provider_not_allowed:subject");
    EXPECT_EQ(failureOf(manifest("mobile-app", [](Json& p) { p.erase("artifact"); })),
              "creative_bench.manifest_contract_invalid")
        << "the contract is checked before any provider";
}

}  // namespace
