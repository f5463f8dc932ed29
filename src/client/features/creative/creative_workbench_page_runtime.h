#pragma once

#include <QCoroTask>
#include <QString>
#include <memory>
#include <optional>

#include "client/features/creative/kernel/creative_workbench_bootstrap.h"
#include "framework/core/json/json.h"
#include "velmora/core/scenario/runtime/scenario_run.h"
#include "velmora/services/sandbox/sandbox.h"

namespace framework {
class ScheduleClock;
}
namespace velmora {
class AgentExecutionStore;
class MessageStore;
class SandboxManager;
class ScenarioRunAutosaveController;
class ScenarioRuntimeController;
class SessionManager;
class SessionStorage;
}  // namespace velmora

namespace client {

class CreativeBenchChatSaver;
class ResearchCreativeGenerationRuntime;
class ResearchCreativeRunService;

// The conversation runtime of one card-workflow launch: its sandbox, its scenario run with the
// run's 1500 ms autosave, the generation runtime and the launch's leases, all released together
// by `dispose`. The sandbox's chat reaches the session storage as each turn finishes
// (CreativeBenchChatSaver). The sandbox manager, the session storage and the clock must outlive
// it. UI thread.
class CreativeWorkbenchPageRuntime {
public:
    struct Parts {
        velmora::SandboxManager* sandboxManager = nullptr;
        velmora::Sandbox sandbox;
        CreativeWorkbenchLaunch launch;
        std::unique_ptr<ResearchCreativeGenerationRuntime> generationRuntime;
        std::unique_ptr<ResearchCreativeRunService> runService;
        velmora::ScenarioRun run;
        velmora::SessionStorage* sessionStorage = nullptr;
        framework::ScheduleClock* clock = nullptr;
    };

    explicit CreativeWorkbenchPageRuntime(Parts parts);
    ~CreativeWorkbenchPageRuntime();
    CreativeWorkbenchPageRuntime(const CreativeWorkbenchPageRuntime&) = delete;
    CreativeWorkbenchPageRuntime& operator=(const CreativeWorkbenchPageRuntime&) = delete;

    // Keeps the snapshot as the draft to write and marks the run's autosave dirty. Nothing once
    // disposed.
    void markCreativeDraftDirty(framework::Json snapshot);
    // Stores the sandbox's session with its chat (a failure is ignored), then the run with the
    // pending draft, the sandbox and the session; keeps the stored run and clears the pending
    // draft. Nothing once disposed; a failed run save reaches the caller.
    QCoro::Task<> persistRun();
    // Flushes the autosave, then releases the autosave, the generation runtime, the sandbox
    // and the launch, in this order. Once only; the runtime must outlive the task.
    QCoro::Task<> dispose();

    bool isDisposed() const { return _disposed; }
    const velmora::ScenarioRun& run() const { return _parts.run; }
    const velmora::Sandbox& sandbox() const { return _parts.sandbox; }
    const CreativeWorkbenchLaunch& launch() const { return _parts.launch; }
    ResearchCreativeGenerationRuntime* generationRuntime() const {
        return _parts.generationRuntime.get();
    }
    velmora::ScenarioRuntimeController* scenarioRuntimeController() const {
        return _scenarioController.get();
    }
    const std::optional<framework::Json>& pendingDraftSnapshot() const { return _pending; }
    // The run state's "creativeDraft" when it is a map, else an empty map.
    framework::Json creativeDraftState() const;
    std::shared_ptr<velmora::SessionManager> sessionManager() const;
    std::shared_ptr<velmora::MessageStore> messageStore() const;
    std::shared_ptr<velmora::AgentExecutionStore> agentExecutionStore() const;

private:
    Parts _parts;
    std::optional<framework::Json> _pending;
    bool _disposed = false;
    std::unique_ptr<velmora::ScenarioRuntimeController> _scenarioController;
    std::unique_ptr<velmora::ScenarioRunAutosaveController> _autosave;
    std::unique_ptr<CreativeBenchChatSaver> _chatSaver;  // until disposed
};

}  // namespace client
