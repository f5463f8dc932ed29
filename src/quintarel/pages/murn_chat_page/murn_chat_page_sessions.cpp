#include "framework/config/application.h"
#include "framework/config/config.h"
#include "framework/core/errors.h"
#include "framework/platform/confirm_dialog.h"
#include "quintarel/pages/murn_chat_page/murn_chat_log.h"
#include "quintarel/pages/murn_chat_page/murn_chat_page_state.h"
#include "quintarel/pages/murn_chat_page/murn_server_sessions.h"
#include "quintarel/pages/murn_chat_page/murn_session_context.h"
#include "velmora/core/session/session.h"
#include "velmora/core/session/session_manager.h"
#include "velmora/core/session/session_storage.h"
#include "velmora/core/todo/murn_todo_user_task_sync_service.h"
#include "velmora/services/sandbox/sandbox_manager.h"
#include "velmora/services/sandbox/sandbox_scope.h"
#include "velmora/stores/chat_store.h"
#include "velmora/stores/message_store.h"
#include "velmora/stores/session_store.h"
#include "velmora/stores/session_sync_binding.h"
#include "velmora/stores/todo_list_store.h"
#include "velmora/widgets/chat_panel/session_history_sheet.h"
#include "velmora/widgets/common/dialog_answer.h"

namespace quintarel {

QCoro::Task<> _MurnChatPageState::_initializeServerSessions() {
    auto self = shared_from_this();
    if (!_sessionStore) co_return;
    if (_userId < 1 || _twinId < 1) {
        murnLog().warning(QStringLiteral("MurnChat: skip server session init, invalid ids"));
        co_return;
    }
    _refreshServerSessionBinding();
    auto initializing = _sessionStore->initialize(_userId, _twinId);
    co_await initializing;
    _syncFilteredServerSessions();
}

void _MurnChatPageState::_refreshServerSessionBinding() {
    if (!_sessionStore || _userId <= 0 || _twinId <= 0 || !_mounted) return;
    velmora::SessionManager* manager = _activeSessionManager();
    if (!manager) return;
    if (_sessionSyncBinding && !_sessionSyncBinding->isDisposed() &&
        _sessionSyncBinding->manager() == manager) {
        return;
    }
    if (_sessionSyncBinding) _sessionSyncBinding->dispose();
    const std::weak_ptr<_MurnChatPageState> weak = weak_from_this();
    _sessionSyncBinding = _sessionStore->attachToSessionManager(
        *manager, manager->sandboxId(),
        [weak] {
            const auto state = weak.lock();
            return state ? state->_twinId : -1;
        },
        [weak] {
            const auto state = weak.lock();
            return state ? state->_userId : -1;
        });
}

void _MurnChatPageState::_syncFilteredServerSessions() {
    if (!_sessionStore) return;
    _filteredServerSessions->setSessions(filterMurnSessions(_sessionStore->sessions(), _murnId));
}

QCoro::Task<> _MurnChatPageState::_reloadServerSessions() {
    auto self = shared_from_this();
    if (!_sessionStore) co_return;
    if (_userId < 1 || _twinId < 1) {
        auto resolving = _resolveSessionIdentity();
        co_await resolving;
    }
    if (_userId > 0 && _twinId > 0) {
        auto loading = _sessionStore->loadSessions(_userId, _twinId);
        co_await loading;
        _syncFilteredServerSessions();
    }
}

QCoro::Task<bool> _MurnChatPageState::_saveCurrentSession(QString reason) {
    auto self = shared_from_this();
    const std::optional<velmora::Sandbox> active = _sandboxManager->activeSandbox();
    if (!active || !_messageStore || _messageStore->chatStore().messages().isEmpty()) {
        co_return true;
    }
    std::optional<QString> failure;
    try {
        if (velmora::SessionManager* manager = _activeSessionManager()) {
            manager->selectSession(*active->session);
            _messageStore->saveToSession(*active->session, *manager);
        } else {
            auto saving = active->scope->saveSessionData(active->session);
            co_await saving;
        }
        if (_sessionStore && _userId > 0 && _twinId > 0) {
            auto flushing = _sessionStore->flushUpsert(-1, _userId, _twinId, *active->session,
                                                       _murn ? _murn->id : -1);
            co_await flushing;
            _syncFilteredServerSessions();
        }
        murnLog().info(QStringLiteral("MurnChat: session saved (") + reason + u')');
    } catch (...) {
        failure = framework::errorText(std::current_exception());
    }
    if (!failure) co_return true;
    murnLog().warning(QStringLiteral("MurnChat: failed to save session (") + reason +
                      QStringLiteral("): ") + *failure);
    // The operation goes on, but the user learns that the chat was not kept.
    framework::Application::toast(QStringLiteral("当前会话保存失败：") + *failure);
    co_return false;
}

QCoro::Task<> _MurnChatPageState::_persistSessionOnExit() {
    auto self = shared_from_this();
    if (_sessionPersisted || _persisting) co_return;
    _persisting = true;
    try {
        auto saving = _saveCurrentSession(QStringLiteral("exit"));
        co_await saving;
    } catch (...) {
        _persisting = false;
        throw;
    }
    _sessionPersisted = true;
    _persisting = false;
}

QCoro::Task<bool> _MurnChatPageState::_confirmSwitchIfGenerating(QString message, QString title) {
    auto self = shared_from_this();
    if (!_messageStore || !_messageStore->isTyping()) co_return true;
    const std::shared_ptr<velmora::MessageStore> store = _messageStore;
    framework::ConfirmDialog::Options options;
    options.title = title;
    options.message = message;
    options.cancelText = QStringLiteral("取消");
    options.confirmText = QStringLiteral("确认");
    auto asking = velmora::openAndAwait(
        new framework::ConfirmDialog(velmora::dialogHostWindow(), std::move(options)));
    const bool confirmed = co_await asking;
    if (!confirmed) co_return false;
    auto stopping = store->stopGeneration();
    co_await stopping;
    co_return true;
}

QCoro::Task<> _MurnChatPageState::_rebindToActiveSandbox() {
    auto self = shared_from_this();
    _bindActiveSandboxStores();
    _applyMurnSessionContext();
    auto workspace = _initializeWorkspace();
    co_await workspace;
    auto prompting = _updateMurnSystemPrompt();
    co_await prompting;
    _activateMurnContext();
    _loadMurnAgentsFromRegistry();
}

QCoro::Task<> _MurnChatPageState::_createNewSession() {
    auto self = shared_from_this();
    if (!_murn || _loading) co_return;
    auto confirming = _confirmSwitchIfGenerating(
        QStringLiteral("当前会话正在输出中，新建会话将中断当前输出。\n\n确定要新建吗？"),
        QStringLiteral("确认新建会话"));
    const bool confirmed = co_await confirming;
    if (!confirmed) co_return;
    auto saving = _saveCurrentSession(QStringLiteral("new_session"));
    co_await saving;
    std::optional<QString> failure;
    try {
        auto creating = _sandboxManager->createSandbox(
            _buildMurnSandboxMetadata(),
            QStringLiteral("和") + _murn->name + QStringLiteral(" 对话"));
        const velmora::Sandbox created = co_await creating;
        auto switching = _sandboxManager->switchToSandbox(created.sandboxId);
        co_await switching;
        auto rebinding = _rebindToActiveSandbox();
        co_await rebinding;
        start(_reloadServerSessions(), QStringLiteral("reloading server sessions"));
        rebuild();
    } catch (...) {
        failure = framework::errorText(std::current_exception());
    }
    if (failure) {
        murnLog().warning(QStringLiteral("MurnChat: new session failed: ") + *failure);
        framework::Application::toast(QStringLiteral("新建会话失败：") + *failure);
        rebuild();
    }
}

QCoro::Task<> _MurnChatPageState::_restoreSessionByUuid(QString uuid, bool confirmSwitch,
                                                        bool saveCurrentBeforeSwitch) {
    auto self = shared_from_this();
    if (!_sessionStore) co_return;
    if (confirmSwitch) {
        auto confirming = _confirmSwitchIfGenerating(
            QStringLiteral("当前会话正在输出中，切换会话将中断当前输出。\n\n确定要切换吗？"),
            QStringLiteral("确认切换会话"));
        const bool confirmed = co_await confirming;
        if (!confirmed) co_return;
    }
    if (saveCurrentBeforeSwitch) {
        auto saving = _saveCurrentSession(QStringLiteral("switch_to_history"));
        co_await saving;
    }
    if (_userId < 1 || _twinId < 1) {
        auto resolving = _resolveSessionIdentity();
        co_await resolving;
    }
    if (_userId < 1 || _twinId < 1) {
        framework::Application::toast(QStringLiteral("恢复会话失败：账号信息未就绪"));
        co_return;
    }
    if (!_activeSessionManager()) {
        framework::Application::toast(QStringLiteral("恢复会话失败：会话管理器未就绪"));
        co_return;
    }
    // Read from storage, not through the current sandbox's manager: that manager would make it
    // its own current session, and a later save of the old chat would overwrite it.
    std::optional<velmora::Session> session = velmora::SessionStorage::instance().loadSession(uuid);
    if (!session || session->messages.isEmpty()) {
        auto restoring = _sessionStore->restoreSession(_userId, _twinId, uuid);
        if (std::optional<velmora::Session> restored = co_await restoring) session = restored;
    }
    if (!session) {
        framework::Application::toast(QStringLiteral("恢复会话失败：未找到会话"));
        co_return;
    }
    std::optional<velmora::Sandbox> target;
    for (const velmora::Sandbox& sandbox : _sandboxManager->sandboxList()) {
        if (sandbox.session->id == session->id) target = sandbox;
    }
    if (target) {
        mergeInto(*target->metadata, _buildMurnSandboxMetadata());
    } else {
        auto creating = _sandboxManager->createSandboxFromSession(
            std::make_shared<velmora::Session>(*session), _buildMurnSandboxMetadata());
        target = co_await creating;
    }
    auto switching = _sandboxManager->switchToSandbox(target->sandboxId);
    co_await switching;
    target->sessionManager()->selectSession(*target->session);
    auto rebinding = _rebindToActiveSandbox();
    co_await rebinding;
    auto reloading = _reloadServerSessions();
    co_await reloading;
    rebuild();
}

QCoro::Task<> _MurnChatPageState::_restoreServerSession(models::UserSession session) {
    auto self = shared_from_this();
    const QString uuid = serverSessionUuid(session);
    if (uuid.isEmpty()) {
        framework::Application::toast(QStringLiteral("恢复会话失败：会话标识缺失"));
        co_return;
    }
    auto restoring = _restoreSessionByUuid(uuid);
    co_await restoring;
}

void _MurnChatPageState::_configureTodoSync(
    const std::shared_ptr<velmora::TodoListStore>& todoListStore) {
    if (!todoListStore) return;
    try {
        const std::optional<velmora::Sandbox> active = _sandboxManager->activeSandbox();
        const std::weak_ptr<_MurnChatPageState> weak = weak_from_this();
        auto service = std::make_shared<velmora::MurnTodoUserTaskSyncService>(
            _murnId,
            [weak]() -> qint64 {
                const auto state = weak.lock();
                return state ? state->_userId : -1;
            },
            framework::Config::productLine,
            active ? std::optional(active->session->id) : std::nullopt);
        todoListStore->syncHandler = [service](velmora::TodoItem item) {
            return service->syncTodoItem(std::move(item));
        };
    } catch (...) {
        murnLog().warning(QStringLiteral("MurnChat: todo sync disabled: ") +
                          framework::errorText(std::current_exception()));
        todoListStore->syncHandler = nullptr;
    }
}

}  // namespace quintarel
