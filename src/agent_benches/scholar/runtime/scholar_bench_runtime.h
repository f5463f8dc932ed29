#pragma once

#include <QCoroTask>
#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QString>
#include <QTimer>
#include <memory>

#include "agent_benches/scholar/runtime/scholar_bench_workspace_binding.h"
#include "velmora/core/scenario/plugin/scenario_app_activator.h"
#include "velmora/core/scenario/runtime/scenario_run.h"
#include "velmora/services/sandbox/sandbox.h"

namespace framework {
class AsyncMutex;
}

namespace velmora {
class SandboxManager;
}

namespace agent_benches {

class ScholarDraftController;
class ScholarRunService;
class ScholarWorkspaceLock;

// A launched research bench: it owns the chat sandbox, the workspace lock, the scenario app's
// leases and the draft controller, saves the chat session while the user works (3 s after the
// message count last changed, and at once when a generation ends), keeps the delivered drafts and
// their saved paths in the run record for that session at every change of the draft controller
// (saves never overlap and never fail) and gives everything back once, in a fixed order, in
// disposeChain. The run service must
// outlive it; the sandbox manager is touched only while it stands. Callers keep it alive while
// its tasks run. UI thread.
class ScholarBenchRuntime : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool disposed READ isDisposed NOTIFY disposedChanged)

public:
    struct Parts {
        velmora::SandboxManager* sandboxes = nullptr;
        velmora::Sandbox sandbox;
        velmora::ScenarioAppActivation activation;
        ScholarBenchWorkspaceBinding binding;
        std::shared_ptr<ScholarDraftController> drafts;
        velmora::ScenarioRun run;
        ScholarRunService* runs = nullptr;
        std::shared_ptr<ScholarWorkspaceLock> lock;
        bool restored = false;
    };

    static constexpr int kSaveDelayMs = 3000;

    explicit ScholarBenchRuntime(Parts parts, QObject* parent = nullptr);
    ~ScholarBenchRuntime() override;

    const velmora::Sandbox& sandbox() const { return _parts.sandbox; }
    const ScholarBenchWorkspaceBinding& binding() const { return _parts.binding; }
    const std::shared_ptr<ScholarDraftController>& drafts() const { return _parts.drafts; }
    const velmora::ScenarioRun& run() const { return _parts.run; }
    bool isRestored() const { return _parts.restored; }
    bool isDisposed() const { return _disposed; }
    bool isSaveScheduled() const { return _saveTimer.isActive(); }
    std::shared_ptr<velmora::AgentExecutionStore> agentExecutionStore() const;
    std::shared_ptr<velmora::MessageStore> messageStore() const;

    // Queues a save after the pending one and returns it; it never fails.
    QCoro::Task<> saveSessionNow();
    // Runs once; later calls return at once. Only a failure of the tear-down of the sandbox's
    // tools, scenario and chat reaches the caller, after the lock, drafts and leases are given
    // back. Once the sandbox manager is gone, its sandbox is not torn down here.
    QCoro::Task<> disposeChain();
    QCoro::Task<> dispose() { return disposeChain(); }

Q_SIGNALS:
    void disposedChanged();

private:
    void scheduleSessionSave();
    void keepDrafts();
    QCoro::Task<> waitForPendingSave();
    // Saves the session, then the run record; never fails.
    QCoro::Task<> recordRun();
    QCoro::Task<> releaseHeld();

    Parts _parts;
    std::shared_ptr<framework::AsyncMutex> _saves;
    QList<QMetaObject::Connection> _reactions;
    QTimer _saveTimer;
    qsizetype _messageCount = 0;
    quint64 _draftsListener = 0;
    bool _disposed = false;
};

}  // namespace agent_benches
