#include "client/features/creative/creative_workbench_page_runtime.h"

#include "client/features/creative/creative_bench_chat_saver.h"
#include "client/features/creative/creative_bench_logging.h"
#include "client/features/creative/kernel/research_creative_generation_runtime.h"
#include "client/features/creative/kernel/research_creative_run_service.h"
#include "velmora/core/scenario/runtime/scenario_run_autosave_controller.h"
#include "velmora/core/scenario/runtime/scenario_runtime_controller.h"
#include "velmora/core/session/session.h"
#include "velmora/core/session/session_storage.h"
#include "velmora/services/sandbox/sandbox_manager.h"

namespace client {

CreativeWorkbenchPageRuntime::CreativeWorkbenchPageRuntime(Parts parts)
    : _parts(std::move(parts)),
      _scenarioController(std::make_unique<velmora::ScenarioRuntimeController>()) {
    _autosave = std::make_unique<velmora::ScenarioRunAutosaveController>(
        [this](bool, QString) { return persistRun(); }, *_parts.clock);
    if (_parts.sandbox.session) {
        _chatSaver = std::make_unique<CreativeBenchChatSaver>(
            _parts.sandbox.messageStore(), _parts.sandbox.session, *_parts.sessionStorage);
    }
}

CreativeWorkbenchPageRuntime::~CreativeWorkbenchPageRuntime() = default;

void CreativeWorkbenchPageRuntime::markCreativeDraftDirty(framework::Json snapshot) {
    if (_disposed) return;
    _pending = std::move(snapshot);
    _autosave->markDirty();
}

QCoro::Task<> CreativeWorkbenchPageRuntime::persistRun() {
    if (_disposed) co_return;
    try {
        if (_chatSaver) _chatSaver->save();
    } catch (const std::exception& e) {
        qCInfo(lcCreativeBench).noquote()
            << "Saving the bench session failed (non-fatal):" << e.what();
    }
    const std::optional<framework::Json> written = _pending;
    const QString sessionId = _parts.sandbox.session ? _parts.sandbox.session->id : QString();
    velmora::ScenarioRun stored = co_await _parts.runService->persistRuntime(
        written, _parts.run, _parts.sandbox.sandboxId, sessionId);
    _parts.run = std::move(stored);
    // A snapshot that arrived while the run was written stays pending for the next save.
    if (_pending == written) _pending.reset();
}

QCoro::Task<> CreativeWorkbenchPageRuntime::dispose() {
    if (_disposed) co_return;
    try {
        co_await _autosave->flushNow();
    } catch (const std::exception& e) {
        qCWarning(lcCreativeBench).noquote() << "The last run save failed (non-fatal):" << e.what();
    }
    _disposed = true;
    // The sandbox's own save on close writes the chat last.
    _chatSaver.reset();
    _autosave->dispose();
    if (_parts.generationRuntime) co_await _parts.generationRuntime->dispose();
    if (_parts.sandboxManager)
        co_await _parts.sandboxManager->closeSandbox(_parts.sandbox.sandboxId);
    co_await _parts.launch.dispose();
}

framework::Json CreativeWorkbenchPageRuntime::creativeDraftState() const {
    const auto found = _parts.run.state.find("creativeDraft");
    if (found != _parts.run.state.end() && found->is_object()) return *found;
    return framework::Json::object();
}

std::shared_ptr<velmora::SessionManager> CreativeWorkbenchPageRuntime::sessionManager() const {
    return _parts.sandbox.sessionManager();
}

std::shared_ptr<velmora::MessageStore> CreativeWorkbenchPageRuntime::messageStore() const {
    return _parts.sandbox.messageStore();
}

std::shared_ptr<velmora::AgentExecutionStore> CreativeWorkbenchPageRuntime::agentExecutionStore()
    const {
    return _parts.sandbox.agentExecutionStore();
}

}  // namespace client
