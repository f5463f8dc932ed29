#include "agent_benches/scholar/runtime/scholar_bench_runtime.h"

#include <exception>

#include "agent_benches/agent_benches_logging.h"
#include "agent_benches/scholar/drafts/scholar_draft_controller.h"
#include "agent_benches/scholar/drafts/scholar_stored_drafts.h"
#include "agent_benches/scholar/runtime/scholar_bench_bootstrap.h"
#include "agent_benches/scholar/runtime/scholar_run_service.h"
#include "agent_benches/scholar/workspace/scholar_workspace_lock.h"
#include "framework/platform/async_mutex.h"
#include "framework/platform/fire_and_forget.h"
#include "framework/platform/owner_bound.h"
#include "velmora/core/toolbox/tool_manager.h"
#include "velmora/services/sandbox/sandbox_manager.h"
#include "velmora/services/sandbox/sandbox_scope.h"
#include "velmora/stores/agent_execution_store.h"
#include "velmora/stores/chat_store.h"
#include "velmora/stores/execution_store.h"
#include "velmora/stores/message_store.h"

namespace agent_benches {

namespace {

QString failureText(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("unknown failure");
    }
}

// Owns its inputs, so a save that outlives the runtime touches nothing of it.
QCoro::Task<> saveAfterPending(std::shared_ptr<framework::AsyncMutex> saves,
                               velmora::Sandbox sandbox) {
    auto turn = co_await saves->lock();
    try {
        co_await sandbox.scope->saveSessionData(sandbox.session);
    } catch (...) {
        qCWarning(lcAgentBenches).noquote()
            << "Research bench session save failed:" << failureText(std::current_exception());
    }
}

// Owns its inputs, like saveAfterPending, and takes its turn among the saves.
QCoro::Task<> saveRunAfterPending(std::shared_ptr<framework::AsyncMutex> saves,
                                  ScholarRunService* runs, velmora::ScenarioRun run) {
    auto turn = co_await saves->lock();
    try {
        co_await runs->save(std::move(run));
    } catch (...) {
        qCWarning(lcAgentBenches).noquote()
            << "Research bench drafts not kept:" << failureText(std::current_exception());
    }
}

// Awaits `task`, which never fails; true when `owner` still stands after it.
QCoro::Task<bool> standsAfter(QObject* owner, QCoro::Task<> task) {
    bool stands = false;
    QCoro::Task<> waiting = framework::bindAwait(owner, std::move(task), [&] { stands = true; });
    co_await std::move(waiting);
    co_return stands;
}

QCoro::Task<> stopQuietly(std::shared_ptr<velmora::MessageStore> messages) {
    try {
        co_await messages->stopGeneration();
    } catch (...) {
    }
}

}  // namespace

ScholarBenchRuntime::ScholarBenchRuntime(Parts parts, QObject* parent)
    : QObject(parent), _parts(std::move(parts)), _saves(std::make_shared<framework::AsyncMutex>()) {
    _saveTimer.setSingleShot(true);
    _saveTimer.setInterval(kSaveDelayMs);
    connect(&_saveTimer, &QTimer::timeout, this, [this] {
        framework::fireAndForget(saveSessionNow(), QStringLiteral("research bench session save"));
    });

    const auto messages = messageStore();
    velmora::ChatStore* chat = &messages->chatStore();
    _messageCount = messages->messages().size();
    const auto onCount = [this, chat] {
        const qsizetype count = chat->messages().size();
        if (count == _messageCount) return;
        _messageCount = count;
        scheduleSessionSave();
    };
    _reactions.append(connect(chat, &velmora::ChatStore::messageAppended, this, onCount));
    _reactions.append(connect(chat, &velmora::ChatStore::messagesRemoved, this, onCount));
    _reactions.append(connect(chat, &velmora::ChatStore::messagesReset, this, onCount));
    velmora::ExecutionStore* execution = &messages->executionStore();
    _reactions.append(
        connect(execution, &velmora::ExecutionStore::isTypingChanged, this, [this, execution] {
            if (!execution->isTyping())
                framework::fireAndForget(saveSessionNow(),
                                         QStringLiteral("research bench session save"));
        }));
    _draftsListener = _parts.drafts->addListener([this] { keepDrafts(); });
}

ScholarBenchRuntime::~ScholarBenchRuntime() = default;

std::shared_ptr<velmora::AgentExecutionStore> ScholarBenchRuntime::agentExecutionStore() const {
    return _parts.sandbox.scope->agentExecutionStore();
}

std::shared_ptr<velmora::MessageStore> ScholarBenchRuntime::messageStore() const {
    return _parts.sandbox.scope->messageStore();
}

void ScholarBenchRuntime::scheduleSessionSave() { _saveTimer.start(); }

void ScholarBenchRuntime::keepDrafts() {
    if (!_parts.runs) return;
    // In the record at once, so every later write of it carries them.
    _parts.run = ScholarRunService::withDrafts(_parts.run, _parts.sandbox.session->id,
                                               scholarStoredDraftsJson(*_parts.drafts));
    framework::fireAndForget(saveRunAfterPending(_saves, _parts.runs, _parts.run),
                             QStringLiteral("research bench drafts save"));
}

QCoro::Task<> ScholarBenchRuntime::saveSessionNow() {
    _saveTimer.stop();
    return saveAfterPending(_saves, _parts.sandbox);
}

QCoro::Task<> ScholarBenchRuntime::waitForPendingSave() { auto turn = co_await _saves->lock(); }

QCoro::Task<> ScholarBenchRuntime::disposeChain() {
    if (_disposed) co_return;
    _disposed = true;
    Q_EMIT disposedChanged();
    for (const QMetaObject::Connection& reaction : std::exchange(_reactions, {}))
        disconnect(reaction);
    _parts.drafts->removeListener(_draftsListener);
    _saveTimer.stop();

    // The sandbox manager may be torn down while the disposal waits: the sandbox is then left to
    // the manager's own end, and only what the runtime holds itself is given back.
    bool sandboxesStand = true;
    if (_parts.runs) {
        QCoro::Task<bool> recording = standsAfter(_parts.sandboxes, recordRun());
        sandboxesStand = co_await std::move(recording);
    }

    std::exception_ptr failure;
    try {
        if (sandboxesStand) {
            const auto tools = _parts.sandbox.scope->toolManager();
            tools->setScenarioResolution(std::nullopt);
            tools->accessPolicy.reset();
            for (const QString& id : ScholarBenchBootstrap::hostToolIds())
                tools->unregisterTool(id);
            agentExecutionStore()->clearScenario();
            const auto messages = messageStore();
            if (messages->isTyping()) {
                QCoro::Task<bool> stopping = standsAfter(_parts.sandboxes, stopQuietly(messages));
                sandboxesStand = co_await std::move(stopping);
            }
        }
        if (sandboxesStand) {
            try {
                co_await _parts.sandboxes->closeSandbox(_parts.sandbox.sandboxId);
            } catch (...) {
            }
        }
    } catch (...) {
        failure = std::current_exception();
    }
    co_await releaseHeld();
    if (failure) std::rethrow_exception(failure);
}

QCoro::Task<> ScholarBenchRuntime::recordRun() {
    co_await saveSessionNow();
    try {
        _parts.run = co_await _parts.runs->persistRuntime(_parts.run, _parts.sandbox.sandboxId,
                                                          _parts.sandbox.session->id);
    } catch (...) {
        qCWarning(lcAgentBenches).noquote()
            << "Research bench run record not updated:" << failureText(std::current_exception());
    }
}

QCoro::Task<> ScholarBenchRuntime::releaseHeld() {
    co_await waitForPendingSave();
    try {
        co_await _parts.lock->release();
    } catch (...) {
        qCWarning(lcAgentBenches).noquote()
            << "Research bench lock release failed:" << failureText(std::current_exception());
    }
    _parts.drafts->dispose();
    try {
        co_await _parts.activation.handle->dispose();
    } catch (...) {
        qCWarning(lcAgentBenches).noquote()
            << "Research bench leases not all released:" << failureText(std::current_exception());
    }
}

}  // namespace agent_benches
