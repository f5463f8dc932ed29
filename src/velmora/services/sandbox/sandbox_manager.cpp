#include "velmora/services/sandbox/sandbox_manager.h"

#include <QStringList>
#include <exception>

#include "framework/core/clock.h"
#include "framework/core/errors.h"
#include "framework/platform/service_locator.h"
#include "velmora/core/sandbox/sandbox_logging.h"
#include "velmora/core/session/session.h"
#include "velmora/core/session/session_manager.h"
#include "velmora/services/sandbox/sandbox_scope.h"
#include "velmora/stores/message_store.h"

namespace velmora {

namespace {

QString listText(const QList<Sandbox>& sandboxes) {
    QStringList items;
    for (const Sandbox& sandbox : sandboxes) items.append(sandbox.toString());
    return QStringLiteral("[") + items.join(QStringLiteral(", ")) + QStringLiteral("]");
}

}  // namespace

SandboxManager::SandboxManager(framework::ServiceLocator& global, QObject* parent)
    : QObject(parent), _global(global) {}

SandboxManager::~SandboxManager() = default;

std::optional<Sandbox> SandboxManager::activeSandbox() const {
    if (!_activeSandboxId) return std::nullopt;
    const Sandbox* sandbox = _sandboxes.find(*_activeSandboxId);
    return sandbox ? std::optional<Sandbox>(*sandbox) : std::nullopt;
}

QList<Sandbox> SandboxManager::runningSandboxes() const {
    QList<Sandbox> out;
    for (const QString& id : _sandboxes.keys()) {
        const Sandbox& sandbox = *_sandboxes.find(id);
        if (sandbox.status == SandboxStatus::running) out.append(sandbox);
    }
    return out;
}

QList<Sandbox> SandboxManager::backgroundSandboxes() const {
    QList<Sandbox> out;
    for (const QString& id : _sandboxes.keys()) {
        const Sandbox& sandbox = *_sandboxes.find(id);
        const bool background =
            sandbox.status == SandboxStatus::idle || sandbox.status == SandboxStatus::running;
        if (background && id != _activeSandboxId) out.append(sandbox);
    }
    return out;
}

int SandboxManager::backgroundCount() const {
    int count = 0;
    for (const QString& id : _sandboxes.keys()) {
        const SandboxStatus status = _sandboxes.find(id)->status;
        if (status == SandboxStatus::idle || status == SandboxStatus::running) ++count;
    }
    return count;
}

std::shared_ptr<SessionManager> SandboxManager::activeSessionManager() const {
    const auto sandbox = activeSandbox();
    return sandbox ? sandbox->sessionManager() : nullptr;
}

std::shared_ptr<TodoListStore> SandboxManager::activeTodoListStore() const {
    const auto sandbox = activeSandbox();
    return sandbox ? sandbox->todoListStore() : nullptr;
}

Session SandboxManager::_createSession(const QString& title) {
    if (_global.isRegistered<SessionManager>()) {
        try {
            return _global.get<SessionManager>()->createSession(title);
        } catch (...) {
            qCWarning(lcVelmoraSandbox).noquote()
                << QStringLiteral("Failed to create session via SessionManager: ") +
                       framework::errorText(std::current_exception());
        }
    }
    return Session::create(title);
}

void SandboxManager::_updateSessionManager(const std::shared_ptr<Session>& session) {
    if (!session || !_global.isRegistered<SessionManager>()) return;
    try {
        _global.get<SessionManager>()->selectSession(*session);
    } catch (...) {
        qCDebug(lcVelmoraSandbox).noquote() << QStringLiteral("Could not update SessionManager: ") +
                                                   framework::errorText(std::current_exception());
    }
}

QCoro::Task<> SandboxManager::_stopRunningTurn(Sandbox sandbox) {
    std::shared_ptr<MessageStore> chat;
    try {
        chat = sandbox.messageStore();
    } catch (...) {
        co_return;  // a scope without a chat has no turn to stop
    }
    if (!chat->isTyping()) co_return;
    qCInfo(lcVelmoraSandbox).noquote()
        << QStringLiteral("Stopping the running turn of sandbox: ") + sandbox.sandboxId;
    auto stopping = chat->stopGeneration();
    co_await stopping;
}

QCoro::Task<> SandboxManager::_saveSandboxState(Sandbox sandbox) {
    std::optional<QString> failure;
    try {
        auto saving = sandbox.scope->saveSessionData(sandbox.session);
        co_await saving;
    } catch (...) {
        failure = framework::errorText(std::current_exception());
    }
    if (failure) {
        qCWarning(lcVelmoraSandbox).noquote()
            << QStringLiteral("Failed to save sandbox state: ") + *failure;
    }
}

QCoro::Task<> SandboxManager::_release(Sandbox sandbox) {
    auto stopping = _stopRunningTurn(sandbox);
    co_await stopping;
    auto saving = _saveSandboxState(sandbox);
    co_await saving;
    auto disposing = sandbox.scope->dispose();
    co_await disposing;
}

void SandboxManager::_emitEvent(SandboxEventType type, const QString& sandboxId) {
    Q_EMIT sandboxEvent(SandboxEvent{type, sandboxId, framework::Clock::now()});
}

void SandboxManager::_put(const Sandbox& sandbox) {
    _sandboxes.insert(sandbox.sandboxId, sandbox);
    _sandboxesDirty = true;
}

void SandboxManager::_remove(const QString& sandboxId) {
    if (_sandboxes.remove(sandboxId)) _sandboxesDirty = true;
}

void SandboxManager::_setActive(std::optional<QString> sandboxId) {
    if (_activeSandboxId == sandboxId) return;
    _activeSandboxId = std::move(sandboxId);
    _activeDirty = true;
}

void SandboxManager::_publish() {
    if (std::exchange(_sandboxesDirty, false)) Q_EMIT sandboxesChanged();
    if (std::exchange(_activeDirty, false)) Q_EMIT activeSandboxIdChanged();
}

QCoro::Task<Sandbox> SandboxManager::_addSandbox(std::shared_ptr<Session> session,
                                                 framework::Json metadata) {
    Sandbox sandbox;
    sandbox.sandboxId = Sandbox::generateId();
    sandbox.session = session;
    sandbox.scope = std::make_shared<SandboxScope>(_global, sandbox.sandboxId);
    auto initializing = sandbox.scope->initialize(session);
    co_await initializing;
    sandbox.createdAt = framework::Clock::now();
    sandbox.lastActiveAt = sandbox.createdAt;
    *sandbox.metadata = std::move(metadata);
    _put(sandbox);
    _emitEvent(SandboxEventType::created, sandbox.sandboxId);
    _publish();
    co_return sandbox;
}

QCoro::Task<Sandbox> SandboxManager::createSandbox(framework::Json metadata, QString title,
                                                   std::optional<QString> workspacePath) {
    auto locking = _actions.lock();
    const framework::AsyncMutex::Guard guard = co_await locking;
    qCInfo(lcVelmoraSandbox).noquote() << QStringLiteral("Creating new sandbox: ") + title;
    auto session = std::make_shared<Session>(_createSession(title));
    if (workspacePath && !workspacePath->isEmpty()) session->workspacePath = *workspacePath;
    auto adding = _addSandbox(session, std::move(metadata));
    Sandbox sandbox = co_await adding;
    qCInfo(lcVelmoraSandbox).noquote() << QStringLiteral("Sandbox created: ") + sandbox.sandboxId;
    co_return sandbox;
}

QCoro::Task<Sandbox> SandboxManager::createSandboxFromSession(std::shared_ptr<Session> session,
                                                              framework::Json metadata) {
    auto locking = _actions.lock();
    const framework::AsyncMutex::Guard guard = co_await locking;
    qCInfo(lcVelmoraSandbox).noquote()
        << QStringLiteral("Creating sandbox from session: ") + session->id;
    for (const QString& id : _sandboxes.keys()) {
        const Sandbox& existing = *_sandboxes.find(id);
        if (existing.session->id != session->id) continue;
        qCInfo(lcVelmoraSandbox).noquote()
            << QStringLiteral("Sandbox already exists for session: ") + session->id;
        Sandbox copy = existing;
        co_return copy;
    }
    auto adding = _addSandbox(session, std::move(metadata));
    Sandbox sandbox = co_await adding;
    qCInfo(lcVelmoraSandbox).noquote()
        << QStringLiteral("Sandbox created from session: ") + sandbox.sandboxId;
    co_return sandbox;
}

QCoro::Task<> SandboxManager::switchToSandbox(QString sandboxId) {
    auto locking = _actions.lock();
    const framework::AsyncMutex::Guard guard = co_await locking;
    auto switching = _switchTo(sandboxId);
    co_await switching;
    _publish();
}

QCoro::Task<> SandboxManager::_switchTo(QString sandboxId) {
    qCInfo(lcVelmoraSandbox).noquote() << QStringLiteral("Switching to sandbox: ") + sandboxId;
    const Sandbox* target = _sandboxes.find(sandboxId);
    if (!target) throw framework::StateError(QStringLiteral("Sandbox not found: ") + sandboxId);
    if (target->status == SandboxStatus::closed) {
        throw framework::StateError(QStringLiteral("Cannot switch to closed sandbox: ") +
                                    sandboxId);
    }
    if (_activeSandboxId && *_activeSandboxId != sandboxId) {
        if (const Sandbox* active = _sandboxes.find(*_activeSandboxId)) {
            const Sandbox left = *active;
            auto saving = _saveSandboxState(left);
            co_await saving;
            // The map may have changed only through this action, which holds the lock.
            _put(left.copyWith(left.status == SandboxStatus::running ? SandboxStatus::running
                                                                     : SandboxStatus::idle));
            _emitEvent(SandboxEventType::deactivated, left.sandboxId);
        }
    }
    const Sandbox before = *_sandboxes.find(sandboxId);
    Sandbox activated = before.copyWith(SandboxStatus::active);
    _setActive(sandboxId);
    _updateSessionManager(activated.session);
    activated.touch();
    _put(activated);
    _emitEvent(SandboxEventType::activated, sandboxId);
    qCInfo(lcVelmoraSandbox).noquote()
        << QStringLiteral("Switched to sandbox: ") + sandboxId + QStringLiteral(" (was: ") +
               sandboxStatusText(before.status) + QStringLiteral(")");
}

QCoro::Task<> SandboxManager::closeSandbox(QString sandboxId) {
    auto locking = _actions.lock();
    const framework::AsyncMutex::Guard guard = co_await locking;
    qCInfo(lcVelmoraSandbox).noquote() << QStringLiteral("Closing sandbox: ") + sandboxId;
    const Sandbox* found = _sandboxes.find(sandboxId);
    if (!found) {
        qCWarning(lcVelmoraSandbox).noquote() << QStringLiteral("Sandbox not found: ") + sandboxId;
        co_return;
    }
    if (found->status == SandboxStatus::running) {
        throw framework::StateError(QStringLiteral("Cannot close a running sandbox: ") + sandboxId);
    }
    const Sandbox sandbox = *found;
    auto releasing = _release(sandbox);
    co_await releasing;
    _remove(sandboxId);
    if (_activeSandboxId == sandboxId) {
        std::optional<QString> next;
        if (!_sandboxes.isEmpty()) next = _sandboxes.keys().first();
        _setActive(next);
        if (next) {
            auto switching = _switchTo(*next);
            co_await switching;
        }
    }
    _emitEvent(SandboxEventType::closed, sandboxId);
    _publish();
    qCInfo(lcVelmoraSandbox).noquote() << QStringLiteral("Sandbox closed: ") + sandboxId;
}

QCoro::Task<> SandboxManager::clearAll() {
    auto locking = _actions.lock();
    const framework::AsyncMutex::Guard guard = co_await locking;
    qCWarning(lcVelmoraSandbox) << "Clearing all sandboxes";
    const QList<QString> ids = _sandboxes.keys();
    for (const QString& id : ids) {
        auto releasing = _release(*_sandboxes.find(id));
        co_await releasing;
    }
    _sandboxes.clear();
    _sandboxesDirty = _sandboxesDirty || !ids.isEmpty();
    _setActive(std::nullopt);
    _publish();
    qCWarning(lcVelmoraSandbox) << "All sandboxes cleared";
}

QCoro::Task<> SandboxManager::dispose() {
    auto clearing = clearAll();
    co_await clearing;
    qCInfo(lcVelmoraSandbox) << "SandboxManager disposed";
}

QString SandboxManager::toString() const {
    QStringList entries;
    for (const QString& id : _sandboxes.keys())
        entries.append(id + ": " + _sandboxes.find(id)->toString());
    const auto active = activeSandbox();
    return QStringLiteral("sandboxes: {") + entries.join(QStringLiteral(", ")) +
           QStringLiteral("},\nactiveSandboxId: ") +
           _activeSandboxId.value_or(QStringLiteral("null")) +
           QStringLiteral(",\nactiveSandbox: ") +
           (active ? active->toString() : QStringLiteral("null")) +
           QStringLiteral(",\nsandboxList: ") + listText(sandboxList()) +
           QStringLiteral(",\nrunningCount: %1").arg(runningCount()) +
           QStringLiteral(",\nbackgroundCount: %1").arg(backgroundCount()) +
           QStringLiteral(",\nhasActiveSandbox: ") +
           (hasActiveSandbox() ? QStringLiteral("true") : QStringLiteral("false")) +
           QStringLiteral(",\nrunningSandboxes: ") + listText(runningSandboxes()) +
           QStringLiteral(",\nbackgroundSandboxes: ") + listText(backgroundSandboxes());
}

}  // namespace velmora
