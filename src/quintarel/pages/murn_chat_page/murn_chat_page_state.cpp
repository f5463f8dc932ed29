#include "quintarel/pages/murn_chat_page/murn_chat_page_state.h"

#include <QDir>
#include <QFileInfo>

#include "framework/config/application.h"
#include "framework/core/errors.h"
#include "framework/core/event/event_type.h"
#include "framework/stores/auth_store.h"
#include "quintarel/core/murn/murn_directory_service.h"
#include "quintarel/pages/murn_chat_page/murn_chat_log.h"
#include "quintarel/pages/murn_chat_page/murn_session_context.h"
#include "quintarel/services/murn_sedimentation_service.h"
#include "quintarel/stores/extended_workspace_store.h"
#include "quintarel/stores/murn_store.h"
#include "velmora/core/registry/resource_registry.h"
#include "velmora/core/session/session.h"
#include "velmora/core/session/session_manager.h"
#include "velmora/core/toolbox/tool_manager.h"
#include "velmora/core/vfs/vfs_context.h"
#include "velmora/services/sandbox/sandbox_manager.h"
#include "velmora/services/sandbox/sandbox_scope.h"
#include "velmora/stores/agent_execution_store.h"
#include "velmora/stores/message_store.h"
#include "velmora/stores/session_store.h"
#include "velmora/stores/session_sync_binding.h"
#include "velmora/stores/workspace_store.h"
#include "velmora/widgets/chat_panel/session_history_sheet.h"

namespace quintarel {

namespace {

qint64 parsePageMurnId(const QString& text) {
    bool ok = false;
    const qint64 value = text.toLongLong(&ok);
    return ok ? value : 0;
}

}  // namespace

_MurnChatPageState::_MurnChatPageState(QString murnId, std::optional<MurnChatLaunchArgs> launchArgs,
                                       MurnChatPageServices services)
    : _murnId(std::move(murnId)),
      _murnIdInt(parsePageMurnId(_murnId)),
      _launchArgs(std::move(launchArgs)),
      _services(std::move(services)),
      _filteredServerSessions(new velmora::ServerSessionList(this)) {}

_MurnChatPageState::~_MurnChatPageState() = default;

void _MurnChatPageState::rebuild() {
    if (_mounted) Q_EMIT changed();
}

void _MurnChatPageState::start(QCoro::Task<> task, const QString& what) {
    [](QCoro::Task<> running, QString label) -> QCoro::Task<> {
        try {
            co_await running;
        } catch (...) {
            murnLog().warning(QStringLiteral("MurnChat: ") + label + QStringLiteral(" failed: ") +
                              framework::errorText(std::current_exception()));
        }
    }(std::move(task), what);
}

velmora::ServerSessionList* _MurnChatPageState::filteredServerSessions() const {
    return _filteredServerSessions;
}

void _MurnChatPageState::setFileBrowserShown(bool shown) {
    _fileBrowserShown = shown;
    rebuild();
}

void _MurnChatPageState::setSelectedFilePath(std::optional<QString> path) {
    _selectedFilePath = std::move(path);
    rebuild();
}

void _MurnChatPageState::setSelectedClientWorkspace(std::optional<ExtendedWorkspace> workspace) {
    _selectedClientWorkspace = std::move(workspace);
    rebuild();
}

QString _MurnChatPageState::workspaceFolder() const {
    if (!_murn || !_dirService) return {};
    return _dirService->murnZoneDir(_murn->dir, QStringLiteral("workspace"));
}

void _MurnChatPageState::initState() {
    _murnStore = _services.murns;
    _dirService = _services.directory;
    _sandboxManager = _services.sandboxes;
    if (_sandboxManager->hasActiveSandbox()) {
        _sessionManager = _sandboxManager->activeSandbox()->sessionManager();
    }
    _authStore = _services.auth;
    _sedimentationService = _services.sedimentation;
    _sessionStore = _services.sessions;
    if (_sessionStore) {
        // Every change of the list refilters: a change that keeps the count is a change too.
        _sessionListReaction = connect(_sessionStore.get(), &velmora::SessionStore::sessionsChanged,
                                       this, [this] { _syncFilteredServerSessions(); });
        _syncFilteredServerSessions();
    }
    // The title shows the Murn as the store has it: a rename in its settings reaches it.
    connect(_murnStore.get(), &MurnStore::murnsChanged, this, [this] {
        if (!_murn) return;
        const std::optional<models::MurnProfile> now = _murnStore->findMurn(_murn->id);
        if (!now || (now->name == _murn->name && now->icon == _murn->icon)) return;
        _murn->name = now->name;
        _murn->icon = now->icon;
        rebuild();
    });
    listenToRemoteCommands();
    start(_initialize(), QStringLiteral("initialisation"));
}

QCoro::Task<> _MurnChatPageState::retry() {
    _loading = true;
    _errorText.reset();
    rebuild();
    auto initializing = _initialize();
    co_await initializing;
}

QCoro::Task<> _MurnChatPageState::_initialize() {
    auto self = shared_from_this();
    _config.reset();
    _murn.reset();
    for (const models::MurnProfile& profile : _murnStore->murns()) {
        if (QString::number(profile.id) == _murnId) {
            _murn = profile;
            break;
        }
    }
    if (!_murn) {
        if (_mounted) {
            _errorText = QStringLiteral("Murn 不存在：") + _murnId;
            _loading = false;
            rebuild();
        }
        co_return;
    }
    rebuild();
    std::optional<QString> failure;
    try {
        if (_murnStore->activeMurnId() != _murnIdInt) {
            auto switching = _murnStore->switchMurn(_murnIdInt);
            co_await switching;
        }
        auto resolving = _resolveSessionIdentity();
        co_await resolving;
        auto sandboxing = _initializeSandbox();
        co_await sandboxing;
        auto rebinding = _rebindToActiveSandbox();
        co_await rebinding;
        // A page that went meanwhile attaches no listener that would outlive it.
        if (!_mounted) co_return;
        _subscribeToAgentEvents();
        auto sessions = _initializeServerSessions();
        co_await sessions;
        auto applying = _applyLaunchArgsOnce();
        co_await applying;
        if (!_mounted) co_return;
        _attachResourceRegistryListener();
        if (_mounted) {
            _loading = false;
            rebuild();
        }
    } catch (...) {
        failure = framework::errorText(std::current_exception());
    }
    if (failure) {
        murnLog().error(QStringLiteral("MurnChatPage: initialization failed: ") + *failure);
        if (_mounted) {
            _errorText = QStringLiteral("初始化失败：") + *failure;
            _loading = false;
            rebuild();
        }
    }
}

QCoro::Task<> _MurnChatPageState::_resolveSessionIdentity() {
    auto self = shared_from_this();
    qint64 id = _authStore->userId();
    if (id < 1) {
        auto asking = _authStore->getUserId();
        id = co_await asking;
    }
    if (id < 1) id = -1;
    _userId = id;
    _twinId = id;
}

std::optional<velmora::Sandbox> _MurnChatPageState::findReusableSandbox() const {
    std::optional<velmora::Sandbox> newest;
    for (const velmora::Sandbox& sandbox : _sandboxManager->sandboxList()) {
        const auto it = sandbox.metadata->find("murn_id");
        if (it == sandbox.metadata->end()) continue;
        const QString id = it->is_string() ? framework::json::utf8Text(it->get<std::string>())
                                           : QString::fromStdString(it->dump());
        if (id != _murnId) continue;
        if (!newest || sandbox.session->updatedAt > newest->session->updatedAt) newest = sandbox;
    }
    return newest;
}

QCoro::Task<> _MurnChatPageState::_initializeSandbox() {
    auto self = shared_from_this();
    const std::optional<QString> prompt =
        _launchArgs ? _launchArgs->trimmedInitialPrompt() : std::nullopt;
    const std::optional<QString> uuid =
        _launchArgs ? _launchArgs->trimmedSessionUuid() : std::nullopt;
    const QString title = QStringLiteral("和") + _murn->name + QStringLiteral(" 对话");
    const bool reuse = !prompt || uuid;
    std::optional<velmora::Sandbox> found = reuse ? findReusableSandbox() : std::nullopt;
    if (found) {
        mergeInto(*found->metadata, _buildMurnSandboxMetadata());
        auto switching = _sandboxManager->switchToSandbox(found->sandboxId);
        co_await switching;
        murnLog().info(QStringLiteral("MurnChat: reusing existing sandbox ") + found->sandboxId);
    } else {
        auto creating = _sandboxManager->createSandbox(_buildMurnSandboxMetadata(), title);
        const velmora::Sandbox created = co_await creating;
        auto switching = _sandboxManager->switchToSandbox(created.sandboxId);
        co_await switching;
        murnLog().info((reuse ? QStringLiteral("MurnChat: created new sandbox ")
                              : QStringLiteral("MurnChat: created fresh sandbox on launch ")) +
                       created.sandboxId);
    }
}

void _MurnChatPageState::_bindActiveSandboxStores() {
    const std::optional<velmora::Sandbox> active = _sandboxManager->activeSandbox();
    if (!active) return;
    _messageStore = active->messageStore();
    _workspaceStore = active->workspaceStore();
    _agentExecutionStore = active->agentExecutionStore();
    _sessionManager = active->sessionManager();
    _configureTodoSync(active->todoListStore());
    _refreshServerSessionBinding();
}

velmora::SessionManager* _MurnChatPageState::_activeSessionManager() const {
    if (!_sandboxManager) return nullptr;  // before initState
    if (const auto manager = _sandboxManager->activeSessionManager()) return manager.get();
    return _sessionManager.get();
}

QCoro::Task<> _MurnChatPageState::_initializeWorkspace() {
    auto self = shared_from_this();
    const QString folder = workspaceFolder();
    if (!QDir().mkpath(folder)) {
        throw framework::IoError(QStringLiteral("Cannot create the workspace folder ") + folder);
    }
    if (_workspaceStore) {
        auto rooting = _workspaceStore->setRootDirectory(folder);
        co_await rooting;
        auto current = _workspaceStore->setCurrentDirectory(folder);
        co_await current;
    }
    auto syncing = _syncToolWorkspaceContext(folder);
    co_await syncing;
    auto extended = _initializeExtendedWorkspaces();
    co_await extended;
    murnLog().info(QStringLiteral("MurnChat: workspace initialized → ") + folder);
}

QCoro::Task<> _MurnChatPageState::_syncToolWorkspaceContext(QString folder) {
    auto self = shared_from_this();
    if (!_messageStore) co_return;
    std::optional<QString> failure;
    try {
        const std::shared_ptr<velmora::ToolManager> tools = _messageStore->toolManager();
        tools->updateWorkingDirectory(folder);
        const std::optional<velmora::Sandbox> active = _sandboxManager->activeSandbox();
        const QString sessionId = QStringLiteral("murn_") + _murnId + u'_' +
                                  (active ? active->session->id : QStringLiteral("session"));
        auto initializing = tools->initializeVFS(sessionId, folder);
        co_await initializing;
        if (const std::shared_ptr<velmora::VFSContext> vfs = tools->vfsContext()) {
            const QString dir = _murn->dir;
            vfs->registerExternalDir(
                QStringLiteral("murn_root"), _dirService->murnDir(dir),
                QStringLiteral("当前 Murn 根目录（含 memory/knowledge/plugins/skills）"),
                QStringLiteral("Murn Root"), true);
            vfs->registerExternalDir(QStringLiteral("murn_memory"),
                                     _dirService->murnZoneDir(dir, QStringLiteral("memory")),
                                     QStringLiteral("Murn 记忆目录（MEMORY.md 与快照）"),
                                     QStringLiteral("Murn Memory"), true);
            vfs->registerExternalDir(QStringLiteral("murn_knowledge"),
                                     _dirService->murnZoneDir(dir, QStringLiteral("knowledge")),
                                     QStringLiteral("Murn 知识目录（index 与导入知识）"),
                                     QStringLiteral("Murn Knowledge"), true);
            const QString clients = _dirService->root() + QStringLiteral("/clients");
            if (QFileInfo(clients).isDir()) {
                vfs->registerExternalDir(QStringLiteral("clients"), clients,
                                         QStringLiteral("账号级患者工作区目录"),
                                         QStringLiteral("Clients"), true);
            }
        }
        _messageStore->setVFSContext(tools->vfsContext());
    } catch (...) {
        failure = framework::errorText(std::current_exception());
    }
    if (failure) {
        murnLog().warning(QStringLiteral("MurnChat: failed to sync tool workspace context: ") +
                          *failure);
    }
}

QCoro::Task<> _MurnChatPageState::_initializeExtendedWorkspaces() {
    auto self = shared_from_this();
    // Shown to the views from here on, not before.
    if (!_extendedWorkspaceStore) _extendedWorkspaceStore = _services.extendedWorkspaces;
    if (!_extendedWorkspaceStore || !_murn) co_return;
    auto loading = _extendedWorkspaceStore->loadForMurn(_murn->dir);
    co_await loading;
    for (const ExtendedWorkspace& workspace : _extendedWorkspaceStore->autoMountWorkspaces()) {
        if (!_extendedWorkspaceStore->mountedIds().contains(workspace.id)) {
            _extendedWorkspaceStore->mountWorkspace(workspace.id);
        }
    }
    const QList<ExtendedWorkspace> mounted = _extendedWorkspaceStore->mountedWorkspaces();
    for (const ExtendedWorkspace& workspace : mounted) _registerExtWorkspaceToVfs(workspace);
    if (!mounted.isEmpty()) {
        murnLog().info(QStringLiteral("MurnChat: ") + QString::number(mounted.size()) +
                       QStringLiteral(" ext workspaces registered to VFS"));
    }
}

void _MurnChatPageState::_registerExtWorkspaceToVfs(const ExtendedWorkspace& workspace) {
    if (!workspace.exists()) {
        murnLog().warning(QStringLiteral("MurnChat: ext workspace missing, skip VFS: ") +
                          workspace.localPath);
        return;
    }
    if (!_messageStore || !_messageStore->toolManager()->vfsContext()) return;
    const QString description = workspace.description.value_or(QString());
    _messageStore->toolManager()->vfsContext()->registerExternalDir(
        QStringLiteral("ext_") + workspace.vfsAlias, workspace.localPath,
        description.isEmpty() ? workspace.name + QStringLiteral("（扩展工作区）") : description,
        workspace.name, !workspace.permissions.write);
    murnLog().info(QStringLiteral("MurnChat: ext workspace registered: ext_") + workspace.vfsAlias +
                   QStringLiteral("://"));
}

void _MurnChatPageState::_unregisterExtWorkspaceFromVfs(const ExtendedWorkspace& workspace) {
    if (!_messageStore || !_messageStore->toolManager()->vfsContext()) return;
    _messageStore->toolManager()->vfsContext()->unregisterExternalDir(QStringLiteral("ext_") +
                                                                      workspace.vfsAlias);
}

QCoro::Task<> _MurnChatPageState::_applyLaunchArgsOnce() {
    auto self = shared_from_this();
    if (_launchArgsApplied) co_return;
    _launchArgsApplied = true;
    if (!_launchArgs) co_return;
    try {
        if (const std::optional<QString> uuid = _launchArgs->trimmedSessionUuid()) {
            auto restoring = _restoreSessionByUuid(*uuid, false, false);
            co_await restoring;
        } else if (_launchArgs->restoreLatestSession) {
            const QList<models::UserSession> sessions = _filteredServerSessions->sessions();
            if (!sessions.isEmpty()) {
                auto restoring = _restoreServerSession(sessions.first());
                co_await restoring;
            }
        } else if (const std::optional<QString> prompt = _launchArgs->trimmedInitialPrompt()) {
            if (_messageStore && !_messageStore->isTyping()) {
                start(_messageStore->sendMessage(*prompt), QStringLiteral("initial prompt"));
            }
        }
    } catch (...) {
        // A retry of the initialisation applies them again.
        _launchArgsApplied = false;
        throw;
    }
}

void _MurnChatPageState::_attachResourceRegistryListener() {
    if (_registryListener) return;
    const std::shared_ptr<velmora::ResourceRegistry> registry = _services.resources;
    if (!registry) return;
    _registryListener = connect(registry.get(), &velmora::ResourceRegistry::changed, this, [this] {
        start(_syncMurnResourcesFromRegistry(), QStringLiteral("resource sync"));
    });
}

QCoro::Task<> _MurnChatPageState::_syncMurnResourcesFromRegistry() {
    auto self = shared_from_this();
    if (!_murn || !_agentExecutionStore) co_return;
    if (_resourceSyncing) {
        _resourceSyncAgain = true;
        co_return;
    }
    _resourceSyncing = true;
    do {
        _resourceSyncAgain = false;
        try {
            _activateMurnContext();
            _loadMurnAgentsFromRegistry();
            // A namespace reload follows every skill install and removal of the hub.
            auto prompting = _updateMurnSystemPrompt();
            co_await prompting;
            rebuild();
        } catch (...) {
            murnLog().warning(QStringLiteral("MurnChat: failed to sync murn resources: ") +
                              framework::errorText(std::current_exception()));
        }
    } while (_resourceSyncAgain && _mounted);
    _resourceSyncing = false;
    co_return;
}

QCoro::Task<> _MurnChatPageState::_handleExit() {
    auto self = shared_from_this();
    if (_exiting) co_return;
    _exiting = true;
    rebuild();
    try {
        auto persisting = _persistSessionOnExit();
        co_await persisting;
    } catch (...) {
        _exiting = false;
        rebuild();
        throw;
    }
    // The flag stays set: the page is on its way out, and a second back press before the
    // navigation removed it must not leave a second time.
    framework::Application::emit(framework::EventType::routerGo, murnChatReturnRoute(_launchArgs));
}

void _MurnChatPageState::dispose() {
    if (!_mounted) return;
    _mounted = false;
    if (!_sessionPersisted) start(_persistSessionOnExit(), QStringLiteral("save on exit"));
    if (_registryListener) disconnect(_registryListener);
    _completionSubscription.cancel();
    if (_sessionListReaction) disconnect(_sessionListReaction);
    for (const auto& [name, handle] : _remoteHandles) framework::Application::off(name, handle);
    _remoteHandles.clear();
    if (_sessionSyncBinding) {
        _sessionSyncBinding->dispose();
        _sessionSyncBinding.reset();
    }
}

}  // namespace quintarel
