#include "agent_benches/scholar/runtime/scholar_bench_bootstrap.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSignalSpy>

#include "agent_benches/scholar/common/scholar_exception.h"
#include "agent_benches/scholar/drafts/scholar_draft_controller.h"
#include "agent_benches/scholar/runtime/scholar_bench_runtime.h"
#include "agent_benches/scholar/runtime/scholar_run_service.h"
#include "agent_benches/scholar/runtime/scholar_workbench_controller.h"
#include "agent_benches/scholar/workspace/scholar_workspace_lock.h"
#include "framework/core/errors.h"
#include "framework/platform/fire_and_forget.h"
#include "scholar_bench_fixture.h"
#include "support/executable_paths.h"
#include "support/freed_memory_scribble.h"
#include "support/log_capture.h"
#include "support/run_task.h"
#include "support/test_files.h"
#include "velmora/core/agent/agent_registry.h"
#include "velmora/core/path/unified_path_service.h"
#include "velmora/core/plugin/plugin_loader.h"
#include "velmora/core/registry/resource_registry.h"
#include "velmora/core/scenario/runtime/scenario_run_repository_v2.h"
#include "velmora/core/session/session.h"
#include "velmora/core/session/session_storage.h"
#include "velmora/core/tool/tool_context.h"
#include "velmora/core/tool/tool_definition.h"
#include "velmora/core/tool/tool_execution_result.h"
#include "velmora/core/toolbox/tool_manager.h"
#include "velmora/core/vfs/vfs_context.h"
#include "velmora/services/sandbox/sandbox_manager.h"
#include "velmora/services/sandbox/sandbox_scope.h"
#include "velmora/stores/agent_execution_store.h"
#include "velmora/stores/chat_store.h"
#include "velmora/stores/message_store.h"
#include "velmora/support/home_dir_fixture.h"

namespace {

using namespace scholar_testing;

TEST_F(ScholarBenchBootstrapTest, ALaunchInstallsTheBenchAndTheNextOneRestoresItsChat) {
    install();
    auto runtime = launch();
    ASSERT_TRUE(runtime);
    const velmora::Sandbox sandbox = runtime->sandbox();
    EXPECT_FALSE(runtime->isRestored());
    EXPECT_EQ(sandbox.session->title, QStringLiteral("科研工作台"));
    EXPECT_EQ((*sandbox.metadata)["projectId"], 5);
    EXPECT_EQ((*sandbox.metadata)["domain"], "research");
    EXPECT_EQ((*sandbox.metadata)["workspaceId"], "5");
    EXPECT_EQ(sandboxes->activeSandboxId(), sandbox.sandboxId);
    EXPECT_FALSE(lockIsFree());

    const auto tools = sandbox.scope->toolManager();
    // "task" comes with the agent service, which this locator has no provider for.
    for (const QString& id : ScholarBenchBootstrap::hostToolIds()) {
        if (id != "task") {
            EXPECT_TRUE(tools->hasTool(id)) << id.toStdString();
        }
        EXPECT_TRUE(tools->hostGrantedToolIds().contains(id)) << id.toStdString();
    }
    ASSERT_TRUE(tools->accessPolicy);
    EXPECT_EQ(tools->accessPolicy->id, QStringLiteral("scholar-bench.p3"));
    ASSERT_TRUE(tools->scenarioResolution());
    const auto execution = runtime->agentExecutionStore();
    EXPECT_EQ(execution->selectedBuiltinAgent()->id, QStringLiteral("scholar-coordinator"));
    EXPECT_EQ(execution->selectedScenario()->id, QStringLiteral("scholar-bench"));
    EXPECT_EQ(execution->pickerAgentIds, ScholarBenchBootstrap::pickerAgentIds());
    for (const QString& id : ScholarBenchBootstrap::expertIds())
        EXPECT_TRUE(execution->agentRegistry()->getAgent(id)) << id.toStdString();
    EXPECT_EQ(runtime->run().sandboxId, sandbox.sandboxId);

    // The agent reads this project only: no external folder, no way into another project.
    const auto vfs = execution->vfsContext();
    ASSERT_TRUE(vfs);
    EXPECT_TRUE(vfs->getExternalDirs().isEmpty());
    writeFile(binding(5).workspacePath + "/row/1/2/b/data.csv", "time,value\n");
    writeFile(binding(6).workspacePath + "/row/1/2/b/data.csv", "secret\n");
    velmora::ToolContext context;
    context.vfsContext = vfs;
    const auto read = tools->getTool("read_file");
    EXPECT_FALSE(
        runTask(read->execute(framework::Json{{"filePath", "row/1/2/b/data.csv"}}, context))
            .isError());
    EXPECT_TRUE(
        runTask(read->execute(framework::Json{{"filePath", "../6/row/1/2/b/data.csv"}}, context))
            .isError());

    velmora::ChatMessage message;
    message.id = "m1";
    message.role = "user";
    message.content = "分析心率";
    message.timestamp = QDateTime::currentDateTime();
    runtime->messageStore()->chatStore().addMessage(message);
    EXPECT_TRUE(runtime->isSaveScheduled()) << "a new message schedules a debounced save";

    // The tear-down of the chat comes before the lock, the drafts and the leases are given back.
    QStringList atClose;
    QObject::connect(sandboxes.get(), &velmora::SandboxManager::sandboxEvent, sandboxes.get(),
                     [&](const velmora::SandboxEvent& e) {
                         if (e.type != velmora::SandboxEventType::closed) return;
                         atClose << (lockIsFree() ? "lock free" : "lock held")
                                 << (runtime->drafts()->isDisposed() ? "drafts gone" : "drafts");
                     });
    runTask(runtime->disposeChain());
    EXPECT_EQ(atClose, (QStringList{"lock held", "drafts"}));
    EXPECT_TRUE(runtime->isDisposed());
    EXPECT_FALSE(runtime->isSaveScheduled());
    EXPECT_TRUE(lockIsFree());
    EXPECT_TRUE(runtime->drafts()->isDisposed());
    EXPECT_TRUE(sandboxes->sandboxes().isEmpty());
    EXPECT_EQ(runtime->run().sessionId, sandbox.session->id);
    runTask(runtime->disposeChain());

    auto again = launch();
    EXPECT_TRUE(again->isRestored());
    EXPECT_EQ(again->sandbox().session->id, sandbox.session->id);
    ASSERT_EQ(again->messageStore()->messages().size(), 1);
    EXPECT_EQ(again->messageStore()->messages().first().content, QStringLiteral("分析心率"));
    const framework::Json log = again->run().state["scholarAuditLog"];
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0]["action"], "run.resumed");
    EXPECT_EQ(log[0]["after"]["sessionId"], sandbox.session->id.toStdString());
    runTask(again->disposeChain());
}

// The application's services may be torn down while a disposal waits for its run record: the
// disposal then leaves the chat to the sandbox manager's own end and still saves the record and
// gives back the workspace lock, the drafts and the leases.
TEST_F(ScholarBenchBootstrapTest, ADisposalOutlivingItsSandboxManagerStillGivesBackTheRest) {
    install();
    auto runtime = launch();
    const QString sessionId = runtime->sandbox().session->id;
    const testing_support::FreedMemoryScribble scribble;
    QCoro::Task<> disposing = runtime->disposeChain();
    ASSERT_FALSE(disposing.isReady()) << "the run record is saved on a worker";

    sandboxes.reset();
    const testing_support::LogCapture log;
    runTask(std::move(disposing));
    EXPECT_FALSE(log.contains("Closing sandbox")) << "nothing reaches the manager that went";
    EXPECT_TRUE(runtime->isDisposed());
    EXPECT_EQ(runtime->run().sessionId, sessionId);
    EXPECT_TRUE(lockIsFree());
    EXPECT_TRUE(runtime->drafts()->isDisposed());
    sandboxes = std::make_shared<velmora::SandboxManager>(global);
}

TEST_F(ScholarBenchBootstrapTest, TheStandInsOwnPackageLaunches) {
    const QDir source(testing_support::besideExecutable(SCHOLAR_BENCH_PACKAGE_DIR));
    QStringList files = {QStringLiteral("SCENARIO.md"),
                         QStringLiteral("agents/scholar-coordinator.json"),
                         QStringLiteral("skills/scholar-workspace-protocol/SKILL.md")};
    for (const QString& id : ScholarBenchBootstrap::expertIds())
        files.append("agents/" + id + ".json");
    for (const QString& file : files) {
        QFile in(source.filePath(file));
        ASSERT_TRUE(in.open(QIODevice::ReadOnly)) << file.toStdString();
        writeFile(systemPackage() + "/" + file, in.readAll());
    }
    runTask(registry->preloadAll("42", "m1"));
    const auto runtime = launch();
    ASSERT_TRUE(runtime);
    EXPECT_EQ(host.calls, 1);
    EXPECT_EQ(runtime->agentExecutionStore()->pickerAgentIds,
              ScholarBenchBootstrap::pickerAgentIds());
    runTask(runtime->disposeChain());
}

TEST_F(ScholarBenchBootstrapTest, EveryRefusedPackageEndsTheLaunchWithItsCodeAndHoldsNothing) {
    struct Case {
        const char* name;
        PackageShape shape;
        QString expected;
        bool reachesHost;
    };
    PackageShape old;
    old.version = "0.1.9";
    PackageShape missing;
    missing.missingExpert = "scholar-paper-writer";
    PackageShape primary;
    primary.primaryExpert = "scholar-data-analyst";
    PackageShape extra;
    extra.expertExtraTool = "write_file";
    PackageShape lacking;
    lacking.coordinatorTools = {"skill", "glob", "read_file"};
    const Case cases[] = {
        {"old version", old, "scholar_bench.scenario_version_mismatch:expected=0.2.0;actual=0.1.9",
         false},
        {"missing expert", missing, "scholar_bench.scenario_expert_missing:scholar-paper-writer",
         true},
        {"primary expert", primary,
         "scholar_bench.scenario_expert_mode_invalid:scholar-data-analyst", true},
        {"extra tool", extra,
         "scholar_bench.scenario_expert_tools_invalid:scholar-chart-visualizer:write_file", true},
        {"coordinator lacks tools", lacking,
         "scholar_bench.scenario_agent_tools_invalid:skill,glob,read_file", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(systemPackage()).removeRecursively();
        install(c.shape);
        const int before = host.calls;
        EXPECT_EQ(failureOf(), c.expected);
        EXPECT_EQ(host.calls - before, c.reachesHost ? 1 : 0);
        EXPECT_TRUE(sandboxes->sandboxes().isEmpty()) << "the sandbox is closed again";
        EXPECT_TRUE(lockIsFree());
    }
}

TEST_F(ScholarBenchBootstrapTest, TheRegistryMustHoldExactlyOneBenchScenario) {
    EXPECT_EQ(failureOf(), "scholar_bench.resource_registry_unavailable");
    runTask(registry->preloadAll("42", "m1"));
    EXPECT_EQ(failureOf(), "scholar_bench.scenario_unavailable");
    writePackage(
        velmora::UnifiedPathService::instance().getAccountScenariosDir("42") + "/scholar-bench",
        {});
    install();
    EXPECT_EQ(failureOf(), "scholar_bench.scenario_ambiguous");
    EXPECT_EQ(host.calls, 0);
}

TEST_F(ScholarBenchBootstrapTest, AWorkspaceOpenElsewhereFailsAfterActivationWithoutASandbox) {
    install();
    auto held = runTask(agent_benches::ScholarWorkspaceLock::acquire(binding().workspacePath, 5));
    EXPECT_EQ(failureOf().toStdString(),
              "ScholarWorkspaceException(scholar_bench.project_locked): project workspace "
              "already open in this process");
    EXPECT_EQ(host.calls, 1);
    EXPECT_TRUE(sandboxes->sandboxes().isEmpty());
    runTask(held->release());
    runTask(launch()->disposeChain());
}

TEST_F(ScholarWorkbenchControllerTest, OpeningTheSameProjectLaunchesOnceAnotherReplacesIt) {
    install();
    runTask(controller->open(binding(5)));
    runTask(controller->open(binding(5)));
    EXPECT_EQ(host.calls, 1);
    EXPECT_EQ(openProject(), 5);
    const auto first = controller->runtime();

    runTask(controller->open(binding(6)));
    EXPECT_EQ(host.calls, 2);
    EXPECT_EQ(openProject(), 6);
    EXPECT_TRUE(first->isDisposed());
    EXPECT_TRUE(lockIsFree(5));
    EXPECT_EQ(sandboxes->sandboxes().size(), 1);
}

TEST_F(ScholarWorkbenchControllerTest, ASupersededLaunchIsDisposedAndOnlyTheLatestIsKept) {
    install();
    framework::fireAndForget(controller->open(binding(5)), "open 5");
    EXPECT_TRUE(controller->isOpening());
    runTask(controller->open(binding(6)));
    EXPECT_EQ(openProject(), 6);
    EXPECT_TRUE(lockIsFree(5)) << "the launch of 5 ended and was given back";
    ASSERT_EQ(sandboxes->sandboxes().size(), 1);
    EXPECT_EQ((*sandboxes->sandboxes().values().first().metadata)["projectId"], 6);

    // A close while the open of 7 still closes 6 wins: 7 is never launched.
    framework::fireAndForget(controller->open(binding(7)), "open 7");
    runTask(controller->close());
    ASSERT_TRUE(waitUntil([&] { return sandboxes->sandboxes().isEmpty(); }));
    EXPECT_FALSE(controller->binding());
    EXPECT_FALSE(controller->runtime());
    EXPECT_EQ(host.calls, 2);
    EXPECT_TRUE(lockIsFree(6));

    // A close while a launch runs disposes its runtime once the launch ends.
    framework::fireAndForget(controller->open(binding(8)), "open 8");
    ASSERT_TRUE(controller->isOpening());
    runTask(controller->close());
    EXPECT_EQ(host.calls, 3);
    EXPECT_FALSE(controller->binding());
    EXPECT_TRUE(lockIsFree(8));
    EXPECT_TRUE(sandboxes->sandboxes().isEmpty());
}

TEST_F(ScholarWorkbenchControllerTest, AFailedLaunchKeepsItsErrorUntilARetrySucceeds) {
    QSignalSpy changed(controller.get(), &ScholarWorkbenchController::changed);
    runTask(controller->open(binding(5)));
    EXPECT_EQ(controller->error(),
              QStringLiteral("Bad state: scholar_bench.resource_registry_unavailable"));
    EXPECT_TRUE(controller->binding());
    EXPECT_FALSE(controller->hasLaunch());
    EXPECT_GE(changed.count(), 2);

    install();
    framework::fireAndForget(controller->retry(), "retry");
    EXPECT_TRUE(controller->isOpening());
    runTask(controller->retry());
    EXPECT_EQ(host.calls, 1) << "a retry while launching does nothing";
    ASSERT_TRUE(waitUntil([&] { return controller->isOpen(); }));
    EXPECT_FALSE(controller->error());
}

}  // namespace
