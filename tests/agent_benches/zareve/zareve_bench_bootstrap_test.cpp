#include "agent_benches/zareve/zareve_bench_bootstrap.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "agent_benches/zareve/authoring/zareve_authoring_job_tools.h"
#include "agent_benches/zareve/authoring/zareve_authoring_local_sync_ledger_store.h"
#include "agent_benches/zareve/production/zareve_production_batch_recorder.h"
#include "agent_benches/zareve/sources/zareve_europepmc_source_provider.h"
#include "agent_benches/zareve/sources/zareve_source_provider_router.h"
#include "agent_benches/zareve/zareve_bench_host.h"
#include "agent_benches/zareve/zareve_bench_write_guard.h"
#include "framework/core/errors.h"
#include "framework/data/sharedpref/preference_store.h"
#include "support/dev_server_fixture.h"
#include "support/executable_paths.h"
#include "support/keyring_double.h"
#include "support/run_task.h"
#include "support/test_files.h"
#include "velmora/core/eventbus/velmic_bus.h"
#include "velmora/core/path/unified_path_service.h"
#include "velmora/core/plugin/plugin_loader.h"
#include "velmora/core/provider/manager/provider_manager.h"
#include "velmora/core/registry/resource_registry.h"
#include "velmora/core/session/session.h"
#include "velmora/core/toolbox/tool_manager.h"
#include "velmora/core/vfs/vfs_context.h"
#include "velmora/services/sandbox/sandbox_manager.h"
#include "velmora/services/sandbox/sandbox_scope.h"
#include "velmora/stores/agent_execution_store.h"
#include "velmora/stores/provider_store.h"

namespace {

using agent_benches::ZareveBenchBootstrap;
using agent_benches::ZareveBenchLibrary;
using agent_benches::ZareveBenchRuntime;
using framework::Json;
using testing_support::runTask;

const QString kMerchant = QStringLiteral("m1");
const QString kLibraryId = QStringLiteral("kb-hypertension");

agent_benches::KnowledgeLibrary libraryRecord(agent_benches::ZareveLibraryLifecycle lifecycle) {
    return agent_benches::KnowledgeLibrary(
        kLibraryId, QStringLiteral("高血压指南库"), QString(), QStringLiteral("cardiology"),
        {agent_benches::ZareveLibraryOwnerKind::expert, QStringLiteral("user:7")}, lifecycle,
        {{QStringLiteral("user:7"), agent_benches::ZareveLibraryRole::author}},
        QStringLiteral("local-kb-v1"), QStringLiteral("2026-01-31T08:15:00.123456Z"));
}

// A host over one library folder; only the two operations the launch uses answer.
class FolderHost : public agent_benches::ZareveBenchHost {
public:
    explicit FolderHost(QString kbRoot) : _kbRoot(std::move(kbRoot)) {}
    int bindings = 0;

    QCoro::Task<QList<ZareveBenchLibrary>> listLibraries() override { unused(); }
    QCoro::Task<ZareveBenchLibrary> createLibrary(
        agent_benches::ZareveBenchLibraryCreationRequest) override {
        unused();
    }
    QCoro::Task<agent_benches::ZareveBenchWorkspaceBinding> resolveBinding(
        ZareveBenchLibrary library) override {
        ++bindings;
        const QString path = QDir(_kbRoot).filePath(library.library.libraryId());
        QDir().mkpath(path);
        co_return agent_benches::ZareveBenchWorkspaceBinding(
            agent_benches::ZareveAuthoringHostBinding(7, library.library.libraryId(), "ws-kb"),
            path);
    }
    QCoro::Task<agent_benches::ZareveBenchToolset> createToolset(
        agent_benches::ZareveBenchWorkspaceBinding binding,
        agent_benches::ZareveAuthoringHostBinding authoring, QString workspaceId) override {
        const QString root = binding.workspacePath();
        auto europePmc = std::make_shared<agent_benches::EuropePmcZareveSourceProvider>(root);
        auto router = std::make_shared<agent_benches::ZareveSourceProviderRouter>(
            QList<agent_benches::ZareveSourceProviderBundle>{
                {europePmc->descriptor(), europePmc, europePmc}});
        agent_benches::ZareveBenchPersistencePorts ports;
        ports.syncLedgerStore = std::make_shared<agent_benches::FileZareveAuthoringSyncLedgerStore>(
            agent_benches::ZareveAuthoringSyncBinding{"7", authoring.libraryId(),
                                                      authoring.projectId(), workspaceId},
            root);
        co_return agent_benches::ZareveBenchToolset{
            std::make_shared<agent_benches::UnavailablePipelineJobPort>(),
            agent_benches::FileZareveAuthoringDraftStore(
                agent_benches::ZareveAuthoringLocalDraftBinding(7, authoring.libraryId(),
                                                                workspaceId),
                root),
            router,
            ports,
            std::make_shared<agent_benches::ZareveProductionBatchRecorder>(
                agent_benches::FileZareveProductionBatchStore(authoring.libraryId(), root)),
            nullptr,
            nullptr,
            QStringLiteral("当前仅支持来源整理和本地草稿。")};
    }
    QCoro::Task<QList<agent_benches::ZareveImportedDocumentSummary>> importFiles(
        agent_benches::ZareveUserImportRequest) override {
        unused();
    }
    QCoro::Task<QList<agent_benches::ZareveImportedDocumentSummary>> listImports(
        agent_benches::ZareveBenchWorkspaceBinding) override {
        unused();
    }
    QCoro::Task<std::optional<agent_benches::ZareveImportDetail>> readImport(
        agent_benches::ZareveBenchWorkspaceBinding, QString) override {
        unused();
    }
    QCoro::Task<agent_benches::ZareveImportedDocumentSummary> setStatus(
        agent_benches::ZareveBenchWorkspaceBinding, QString,
        agent_benches::ZareveImportStatus) override {
        unused();
    }
    QCoro::Task<void> buildApproved(agent_benches::ZareveBenchWorkspaceBinding,
                                    QStringList) override {
        unused();
    }
    QCoro::Task<bool> isDatabaseCurrent(agent_benches::ZareveBenchWorkspaceBinding) override {
        unused();
    }
    QCoro::Task<agent_benches::ZareveLibraryOverview> loadOverview(ZareveBenchLibrary) override {
        unused();
    }
    QCoro::Task<agent_benches::ZareveLibraryFileTree> listFiles(
        agent_benches::ZareveBenchWorkspaceBinding) override {
        unused();
    }
    QCoro::Task<void> saveFile(agent_benches::ZareveBenchWorkspaceBinding, QString,
                               QString) override {
        unused();
    }

private:
    [[noreturn]] static void unused() {
        throw framework::StateError(QStringLiteral("not used by the launch"));
    }
    QString _kbRoot;
};

class ZareveBenchBootstrapTest : public testing_support::DevServerTest {
protected:
    void SetUp() override {
        DevServerTest::SetUp();
        velmora::VelmicBus::resetForTesting();
        auto preferences = runTask(
            framework::PreferenceStore::open(QDir(_dir.path()).filePath("prefs"), {},
                                             std::make_shared<testing_support::KeyringDouble>()));
        runTask(preferences->credentialsLoaded());
        _providers = std::make_shared<velmora::ProviderStore>(_global);
        _manager = std::make_shared<velmora::ProviderManager>(_providers, preferences);
        runTask(_manager->initialize());
        _global.registerSingleton(_providers);
        _global.registerSingleton(_manager);
        sandboxes = std::make_shared<velmora::SandboxManager>(_global);
        registry = std::make_shared<velmora::ResourceRegistry>(
            velmora::UnifiedPathService::instance(), std::make_shared<velmora::PluginLoader>());
        host = std::make_shared<FolderHost>(QDir(_dir.path()).filePath("kbs"));
        installPackage(systemScenarios());
    }
    void TearDown() override {
        runTask(sandboxes->dispose());
        sandboxes.reset();
        _global.reset();
        DevServerTest::TearDown();
    }

    static QString systemScenarios() {
        return velmora::UnifiedPathService::instance().getSystemDir() + "/" + kMerchant +
               "/zh/scenarios";
    }
    // The stand-in's "zareve-bench" package copied below `scenariosDir`; returns its folder.
    static QString installPackage(const QString& scenariosDir) {
        const QDir source(testing_support::besideExecutable(ZAREVE_BENCH_PACKAGE_DIR));
        const QString target = QDir(scenariosDir).filePath(QStringLiteral("zareve-bench"));
        for (const QString& file :
             {QStringLiteral("SCENARIO.md"), QStringLiteral("agents/zareve-bench-coordinator.json"),
              QStringLiteral("skills/zareve-source-protocol/SKILL.md")}) {
            QFile in(source.filePath(file));
            EXPECT_TRUE(in.open(QIODevice::ReadOnly)) << file.toStdString();
            testing_support::writeFile(QDir(target).filePath(file), in.readAll());
        }
        return target;
    }
    static void replaceIn(const QString& path, const QByteArray& from, const QByteArray& to) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        QByteArray text = file.readAll();
        file.close();
        ASSERT_TRUE(text.contains(from)) << from.toStdString();
        text.replace(from, to);
        testing_support::writeFile(path, text);
    }

    ZareveBenchLibrary library(agent_benches::ZareveLibraryLifecycle lifecycle =
                                   agent_benches::ZareveLibraryLifecycle::draft) {
        const bool archived = lifecycle == agent_benches::ZareveLibraryLifecycle::archived;
        return {libraryRecord(lifecycle), !archived, QString()};
    }
    std::shared_ptr<ZareveBenchRuntime> launch(
        ZareveBenchLibrary which = {libraryRecord(agent_benches::ZareveLibraryLifecycle::draft),
                                    true, QString()}) {
        if (!registry->isPreloaded()) runTask(registry->preloadAll("7", kMerchant));
        ZareveBenchBootstrap bootstrap(registry, sandboxes, host);
        return runTask(bootstrap.launch(std::move(which)));
    }
    // The launch's failure text, or "launched".
    QString failureOf(ZareveBenchLibrary which) {
        try {
            const auto runtime = launch(std::move(which));
            runTask(runtime->dispose());
        } catch (const std::exception& e) {
            return QString::fromUtf8(e.what());
        }
        return QStringLiteral("launched");
    }
    QString workspace() const { return QDir(_dir.path()).filePath("kbs/" + kLibraryId); }
    QString pointerPath() const { return ZareveBenchBootstrap::sessionPointerPath(workspace()); }
    Json pointer() const {
        QFile file(pointerPath());
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return framework::json::parse(file.readAll());
    }

    std::shared_ptr<velmora::SandboxManager> sandboxes;
    std::shared_ptr<velmora::ResourceRegistry> registry;
    std::shared_ptr<FolderHost> host;

private:
    QTemporaryDir _dir;
    framework::ServiceLocator _global;
    std::shared_ptr<velmora::ProviderStore> _providers;
    std::shared_ptr<velmora::ProviderManager> _manager;
};

TEST_F(ZareveBenchBootstrapTest, LaunchOpensTheLibrarySandboxLockedToTheBenchAndDisposeReleasesIt) {
    const auto runtime = launch();
    const velmora::Sandbox& sandbox = runtime->sandbox();
    EXPECT_EQ(sandboxes->activeSandboxId(), sandbox.sandboxId);
    EXPECT_EQ(sandbox.session->title, QStringLiteral("资料生产"));
    EXPECT_EQ((*sandbox.metadata)["libraryId"].get<QString>(), kLibraryId);
    EXPECT_EQ((*sandbox.metadata)["domain"], "zareve-bench");
    EXPECT_EQ(pointer().dump(), Json({{"schemaVersion", "zareve-session-pointer/v1"},
                                      {"libraryId", kLibraryId},
                                      {"sessionId", sandbox.session->id}})
                                    .dump());
    EXPECT_EQ(runtime->providerIds(), QStringList{"europepmc"});
    EXPECT_EQ(runtime->agentExecutionStore()->selectedBuiltinAgent()->id,
              QStringLiteral("zareve-bench-coordinator"));
    EXPECT_EQ(runtime->agentExecutionStore()->vfsContext()->workspaceRoot(), workspace());

    const auto tools = sandbox.scope->toolManager();
    ASSERT_TRUE(tools->accessPolicy.has_value());
    EXPECT_EQ(tools->accessPolicy->id, QStringLiteral("zareve-bench.authoring"));
    EXPECT_FALSE(tools->accessPolicy->allows(QStringLiteral("bash")));
    EXPECT_TRUE(tools->accessPolicy->allows(QStringLiteral("zareve_record_production_page")));
    EXPECT_EQ(tools->hostGrantedToolIds().size(), 13);
    EXPECT_NE(std::dynamic_pointer_cast<agent_benches::ZareveGuardedWriteTool>(
                  tools->getTool(QStringLiteral("write_file"))),
              nullptr);
    for (const QString& id : agent_benches::zareveBenchUnregisteredToolIds()) {
        EXPECT_FALSE(tools->hasTool(id)) << id.toStdString();
        EXPECT_FALSE(runtime->registeredToolIds().contains(id));
    }
    EXPECT_EQ(runtime->registeredToolIds().size(), 11);

    runTask(runtime->dispose());
    EXPECT_TRUE(runtime->disposed());
    EXPECT_TRUE(sandboxes->sandboxes().isEmpty());
    EXPECT_FALSE(tools->accessPolicy.has_value());
    EXPECT_FALSE(tools->hasTool(QStringLiteral("zareve_search_sources")));
    runTask(runtime->dispose());  // the second call returns at once
}

TEST_F(ZareveBenchBootstrapTest, TheNextLaunchResumesTheSessionThePointerNames) {
    const auto first = launch();
    const QString sessionId = first->sandbox().session->id;
    runTask(first->saveSession());
    runTask(first->dispose());

    const auto second = launch();
    EXPECT_EQ(second->sandbox().session->id, sessionId);
    EXPECT_EQ(second->sandbox().session->workspacePath, workspace());
    runTask(second->dispose());
}

TEST_F(ZareveBenchBootstrapTest, APointerThatDoesNotLeadToTheLibrarySessionStartsANewOne) {
    struct Case {
        const char* name;
        QByteArray pointer;
    };
    const Case cases[] = {
        {"not JSON", "{not json"},
        {"another library",
         R"({"schemaVersion": "zareve-session-pointer/v1", "libraryId": "other", "sessionId": "s1"})"},
        {"blank session id",
         R"({"schemaVersion": "zareve-session-pointer/v1", "libraryId": "kb-hypertension", "sessionId": "  "})"},
        {"unknown session",
         R"({"schemaVersion": "zareve-session-pointer/v1", "libraryId": "kb-hypertension", "sessionId": "gone"})"},
        {"other schema",
         R"({"schemaVersion": "zareve-session-pointer/v2", "libraryId": "kb-hypertension", "sessionId": "gone"})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::writeFile(pointerPath(), c.pointer);
        const auto runtime = launch();
        EXPECT_EQ(runtime->sandbox().session->title, QStringLiteral("资料生产"));
        EXPECT_NE(runtime->sandbox().session->id, QStringLiteral("gone"));
        EXPECT_EQ(pointer()["sessionId"].get<QString>(), runtime->sandbox().session->id);
        runTask(runtime->dispose());
    }
}

TEST_F(ZareveBenchBootstrapTest, TheLaunchRefusesPackageVariantsAndLeavesNoSandboxOpen) {
    const QString package = QDir(systemScenarios()).filePath("zareve-bench");
    const QString scenarioFile = QDir(package).filePath("SCENARIO.md");
    const QString agentFile = QDir(package).filePath("agents/zareve-bench-coordinator.json");
    struct Case {
        const char* name;
        std::function<void()> change;
        const char* failure;
    };
    const Case cases[] = {
        {"version 1.19.1", [&] { replaceIn(scenarioFile, "version: 1.19.0", "version: 1.19.1"); },
         "zareve_bench.scenario_version_mismatch:expected=1.19.0;actual=1.19.1"},
        {"a second copy in the account",
         [&] {
             installPackage(velmora::UnifiedPathService::instance().getAccountDir("7") +
                            "/scenarios");
         },
         "zareve_bench.scenario_ambiguous"},
        {"no renderer provider",
         [&] {
             replaceIn(scenarioFile, "    renderer: velmora.zareve-authoring.renderer.v1\n", "");
         },
         "zareve_bench.provider_not_allowed:renderer"},
        {"a manifest of another host scope",
         [&] { replaceIn(scenarioFile, "hostScope: assistant-desktop", "hostScope: web-portal"); },
         "zareve_bench.manifest_contract_invalid"},
        {"an agent without the Chinese source batch tool",
         [&] { replaceIn(agentFile, R"(, "zareve_build_chinese_source_batch"])", "]"); },
         "zareve_bench.scenario_resolution_invalid"},
        {"no package", [&] { QDir(package).removeRecursively(); },
         "zareve_bench.scenario_unavailable"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(package).removeRecursively();
        QDir(velmora::UnifiedPathService::instance().getAccountDir("7") + "/scenarios")
            .removeRecursively();
        installPackage(systemScenarios());
        c.change();
        registry->reset();
        EXPECT_EQ(failureOf(library()), QString::fromUtf8(c.failure));
        EXPECT_TRUE(sandboxes->sandboxes().isEmpty());
    }
}

TEST_F(ZareveBenchBootstrapTest, AFailedLaunchLeavesOpenTheSandboxItFoundForTheSession) {
    const auto first = launch();
    runTask(first->saveSession());
    replaceIn(QDir(systemScenarios()).filePath("zareve-bench/agents/zareve-bench-coordinator.json"),
              R"(, "zareve_build_chinese_source_batch"])", "]");
    registry->reset();

    EXPECT_EQ(failureOf(library()), QStringLiteral("zareve_bench.scenario_resolution_invalid"));
    ASSERT_EQ(sandboxes->sandboxes().size(), 1);
    EXPECT_EQ(sandboxes->sandboxes().keys().first(), first->sandbox().sandboxId);
    runTask(first->dispose());
}

TEST_F(ZareveBenchBootstrapTest, AnArchivedLibraryFailsBeforeTheHostIsAsked) {
    EXPECT_EQ(failureOf(library(agent_benches::ZareveLibraryLifecycle::archived)),
              QStringLiteral("zareve_bench.library_not_launchable"));
    ZareveBenchLibrary unavailable = library();
    unavailable.launchable = false;
    EXPECT_EQ(failureOf(unavailable), QStringLiteral("zareve_bench.library_not_launchable"));
    EXPECT_EQ(host->bindings, 0);
}

TEST_F(ZareveBenchBootstrapTest, ARegistryNotYetPreloadedRefusesTheLaunch) {
    ZareveBenchBootstrap bootstrap(registry, sandboxes, host);
    try {
        runTask(bootstrap.launch(library()));
        FAIL() << "launched";
    } catch (const framework::StateError& e) {
        EXPECT_STREQ(e.what(), "zareve_bench.resource_registry_unavailable");
    }
}

TEST_F(ZareveBenchBootstrapTest, AToolLeftUnderAnUnregisteredBenchIdIsRemovedAtLaunch) {
    const auto first = launch();
    const auto tools = first->sandbox().scope->toolManager();
    // A plug-in's tool under a granted id the launch never registers.
    tools->toolRegistry().registerTool(
        std::make_shared<agent_benches::ZareveGuardedWriteTool>(workspace(), nullptr));
    class Named : public agent_benches::ZareveGuardedWriteTool {
    public:
        using ZareveGuardedWriteTool::ZareveGuardedWriteTool;
        QString id() const override { return QStringLiteral("zareve_extract_evidence"); }
    };
    tools->toolRegistry().registerTool(std::make_shared<Named>(workspace(), nullptr));
    ASSERT_TRUE(tools->hasTool(QStringLiteral("zareve_extract_evidence")));

    // The same library again finds the open sandbox of its stored session.
    runTask(first->saveSession());
    const auto second = launch();
    EXPECT_EQ(second->sandbox().scope->toolManager(), tools);
    EXPECT_FALSE(tools->hasTool(QStringLiteral("zareve_extract_evidence")));
    EXPECT_FALSE(
        tools->getToolsForAgent(&*second->agentExecutionStore()->selectedBuiltinAgent()).isEmpty());
    // Both runtimes hold the one sandbox; closing it once releases the chat.
    runTask(second->dispose());
    EXPECT_TRUE(sandboxes->sandboxes().isEmpty());
}

TEST_F(ZareveBenchBootstrapTest, TheBenchWriteToolWritesOnlyBelowArtifactsDraftsAndWorking) {
    const auto runtime = launch();
    const auto tools = runtime->sandbox().scope->toolManager();
    tools->setPermissionAsker(
        [](velmora::PermissionRequest) -> QCoro::Task<velmora::PermissionAnswer> {
            co_return velmora::PermissionAnswer::allowOnce;
        });
    QDir().mkpath(QDir(workspace()).filePath("runs/zareve-review"));
    QDir().mkpath(QDir(workspace()).filePath("artifacts"));
    QFile::link(QDir(workspace()).filePath("runs"), QDir(workspace()).filePath("artifacts/runs"));
    struct Case {
        QString path;
        bool allowed;
        QString landsAt;  // relative to the workspace: exists exactly when allowed
    };
    const QString kb = QDir(workspace()).filePath("kb.json");
    testing_support::writeFile(kb, "{}");
    const Case cases[] = {
        {"workspace://runs/zareve-review/x.json", false, "runs/zareve-review/x.json"},
        {"workspace://kb.json", false, QString()},  // the record is checked below
        // An absolute path is taken below artifacts/, never onto the record itself.
        {kb, true, "artifacts" + kb},
        {"workspace://artifacts/../runs/zareve-review/y.json", false, "runs/zareve-review/y.json"},
        {"workspace://artifacts/runs/zareve-review/z.json", false, "runs/zareve-review/z.json"},
        {"workspace://artifacts/note.md", true, "artifacts/note.md"},
        {"workspace://drafts/d.md", true, "drafts/d.md"},
        {"working/w.md", true, "artifacts/working/w.md"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        velmora::ToolContext context;
        context.vfsContext = runtime->agentExecutionStore()->vfsContext();
        const velmora::ToolExecutionResult result = runTask(tools->executeTool(
            QStringLiteral("write_file"), Json{{"filePath", c.path}, {"content", "x"}}, context));
        EXPECT_EQ(result.isError(), !c.allowed) << result.output().toStdString();
        if (!c.allowed) {
            EXPECT_EQ(result.output(), QStringLiteral("zareve_bench.file_write_denied"));
        }
        if (!c.landsAt.isEmpty()) {
            EXPECT_EQ(QFile::exists(QDir(workspace()).filePath(c.landsAt)), c.allowed);
        }
    }
    QFile record(kb);
    ASSERT_TRUE(record.open(QIODevice::ReadOnly));
    EXPECT_EQ(record.readAll(), "{}");
    runTask(runtime->dispose());
}

}  // namespace
