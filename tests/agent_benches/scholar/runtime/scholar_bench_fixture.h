#pragma once

#include <gtest/gtest.h>

#include <QDir>
#include <QSignalSpy>

#include "agent_benches/scholar/common/scholar_exception.h"
#include "agent_benches/scholar/drafts/scholar_draft_controller.h"
#include "agent_benches/scholar/runtime/scholar_bench_bootstrap.h"
#include "agent_benches/scholar/runtime/scholar_bench_runtime.h"
#include "agent_benches/scholar/runtime/scholar_run_service.h"
#include "agent_benches/scholar/runtime/scholar_workbench_controller.h"
#include "agent_benches/scholar/workspace/scholar_workspace_lock.h"
#include "framework/core/errors.h"
#include "framework/platform/fire_and_forget.h"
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

// The research bench launched for real: a registry loaded from a temporary home holding a
// "scholar-bench" package of a chosen shape, a sandbox manager and a run store.
namespace scholar_testing {

using agent_benches::ScholarBenchBootstrap;
using agent_benches::ScholarBenchRuntime;
using agent_benches::ScholarBenchWorkspaceBinding;
using agent_benches::ScholarWorkbenchController;
using testing_support::runTask;
using testing_support::waitUntil;
using testing_support::writeFile;

inline QCoro::Task<QString> benchAccount() { co_return QStringLiteral("42"); }

// How a test package differs from the good "scholar-bench" package.
struct PackageShape {
    QString version = QStringLiteral("0.2.0");
    QStringList coordinatorTools = {
        "skill", "glob", "grep", "read_file", "scholar_dataset_profile", "deliver_scholar_artifact",
        "task"};
    QString missingExpert;
    QString primaryExpert;
    QString expertExtraTool;
};

inline QByteArray scenarioFile(const PackageShape& shape) {
    QString text =
        QStringLiteral(
            "---\nscenarioId: scholar-bench\nscenarioName: 科研数据分析\nversion: %1\n"
            "agentId: local:scholar-coordinator\nscenarioPlugin:\n  schemaVersion: 2\n"
            "  domain: research\n  profileType: project\n  hostScope: assistant-desktop\n"
            "  providers:\n    subject: research.scholar.subject.v1\n"
            "    workspace: research.scholar.workspace.v1\n"
            "    bootstrap: velmora.standard.bootstrap.v1\n"
            "    delivery: velmora.standard.delivery.v1\n"
            "    renderer: velmora.standard.renderer.v1\n    policy: velmora.standard.policy.v1\n"
            "    artifact: velmora.standard.artifact.v1\n---\n你是科研协调智能体。\n")
            .arg(shape.version);
    return text.toUtf8();
}

inline QByteArray agentFile(const QString& id, const QStringList& tools, const QString& mode) {
    QStringList quoted;
    for (const QString& tool : tools) quoted.append('"' + tool + '"');
    return QStringLiteral(R"({"id": "%1", "name": "%1 名", "description": "d",
                              "systemPrompt": "p", "tools": [%2], "mode": "%3"})")
        .arg(id, quoted.join(','), mode)
        .toUtf8();
}

inline void writePackage(const QString& folder, const PackageShape& shape) {
    writeFile(folder + "/SCENARIO.md", scenarioFile(shape));
    writeFile(folder + "/agents/scholar-coordinator.json",
              agentFile("scholar-coordinator", shape.coordinatorTools, "primary"));
    for (const QString& id : ScholarBenchBootstrap::expertIds()) {
        if (id == shape.missingExpert) continue;
        QStringList tools = {"read_file", "scholar_dataset_profile"};
        if (id == "scholar-chart-visualizer" && !shape.expertExtraTool.isEmpty())
            tools.append(shape.expertExtraTool);
        writeFile(folder + "/agents/" + id + ".json",
                  agentFile(id, tools, id == shape.primaryExpert ? "primary" : "subagent"));
    }
}

// Adds an empty extra tool and counts the launches that reached the host.
class CountingHost : public agent_benches::ScholarBenchHost {
public:
    agent_benches::ScholarBenchToolset createToolset(const ScholarBenchWorkspaceBinding&,
                                                     const velmora::ScenarioSubjectRef&) override {
        ++calls;
        return {};
    }
    int calls = 0;
};

// A real registry loaded from the temporary home, a real sandbox manager and run store.
class ScholarBenchBootstrapTest : public velmora_testing::HomeDirTest {
protected:
    void SetUp() override {
        HomeDirTest::SetUp();
        sandboxes = std::make_shared<velmora::SandboxManager>(global);
        registry = std::make_shared<velmora::ResourceRegistry>(
            velmora::UnifiedPathService::instance(), std::make_shared<velmora::PluginLoader>());
        repository = std::make_unique<velmora::ScenarioRunRepositoryV2>(
            velmora::ScopedRunRootResolver(benchAccount, [this] { return path("runs"); }));
        runs = std::make_unique<agent_benches::ScholarRunService>(*repository);
        bootstrap = std::make_shared<ScholarBenchBootstrap>(
            agent_benches::ResourceRegistryScholarScenarioCatalog(registry), *sandboxes, host,
            *runs);
    }
    void TearDown() override {
        runTask(sandboxes->dispose());
        sandboxes.reset();
        HomeDirTest::TearDown();
    }
    QString systemPackage() {
        return velmora::UnifiedPathService::instance().getSystemDir() +
               "/m1/zh/scenarios/scholar-bench";
    }
    void install(const PackageShape& shape = {}) {
        writePackage(systemPackage(), shape);
        runTask(registry->preloadAll("42", "m1"));
    }
    ScholarBenchWorkspaceBinding binding(qint64 projectId = 5) {
        const QString workspace = path(QStringLiteral("projects/%1").arg(projectId));
        QDir().mkpath(workspace + "/.scholar");
        return ScholarBenchWorkspaceBinding::create(42, projectId,
                                                    "项目" + QString::number(projectId), workspace);
    }
    std::shared_ptr<ScholarBenchRuntime> launch(qint64 projectId = 5) {
        return runTask(bootstrap->launch(binding(projectId)));
    }
    QString failureOf(qint64 projectId = 5) {
        try {
            launch(projectId);
        } catch (const std::exception& e) {
            return QString::fromUtf8(e.what());
        }
        return QStringLiteral("launched");
    }
    // True when nobody holds the project's workspace lock.
    bool lockIsFree(qint64 projectId = 5) {
        try {
            auto lock = runTask(agent_benches::ScholarWorkspaceLock::acquire(
                binding(projectId).workspacePath, projectId));
            runTask(lock->release());
            return true;
        } catch (const agent_benches::ScholarWorkspaceException&) {
            return false;
        }
    }

    framework::ServiceLocator global;
    std::shared_ptr<velmora::SandboxManager> sandboxes;
    std::shared_ptr<velmora::ResourceRegistry> registry;
    std::unique_ptr<velmora::ScenarioRunRepositoryV2> repository;
    std::unique_ptr<agent_benches::ScholarRunService> runs;
    CountingHost host;
    std::shared_ptr<ScholarBenchBootstrap> bootstrap;
};

class ScholarWorkbenchControllerTest : public ScholarBenchBootstrapTest {
protected:
    void SetUp() override {
        ScholarBenchBootstrapTest::SetUp();
        controller = std::make_unique<ScholarWorkbenchController>(bootstrap);
    }
    void TearDown() override {
        runTask(controller->close());
        ScholarBenchBootstrapTest::TearDown();
    }
    qint64 openProject() const {
        return controller->runtime() ? controller->runtime()->binding().subject.profileId : 0;
    }
    std::unique_ptr<ScholarWorkbenchController> controller;
};

}  // namespace scholar_testing
