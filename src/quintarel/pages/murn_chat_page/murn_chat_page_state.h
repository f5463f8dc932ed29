#pragma once

#include <QCoroTask>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QVariant>
#include <QWidget>
#include <memory>
#include <optional>

#include "framework/core/event/event_bus.h"
#include "models/murn/murn_config.h"
#include "models/murn/murn_profile.h"
#include "models/research/user_session.h"
#include "quintarel/models/extended_workspace.h"
#include "quintarel/pages/murn_chat_page/murn_chat_launch_args.h"
#include "quintarel/pages/murn_chat_page/murn_chat_page_host.h"
#include "quintarel/pages/murn_chat_page/murn_chat_page_services.h"
#include "velmora/core/eventbus/velmic_bus.h"

namespace framework {
class AuthStore;
}

namespace velmora {
class AgentExecutionStore;
class MessageStore;
class SandboxManager;
class ServerSessionList;
class SessionManager;
class SessionStore;
class SessionSyncBinding;
class TodoListStore;
class WorkspaceStore;
struct Sandbox;
}  // namespace velmora

namespace quintarel {

class ExtendedWorkspaceStore;
class MurnDirectoryService;
class MurnSedimentationService;
class MurnStore;

// The state of one open Murn chat page: it binds a chat sandbox of its own to the Murn (its
// workspace, virtual folders, agents and system-prompt block), keeps the chat's sessions in step
// with the server, obeys the remote-command events and deposits finished answers into the
// Murn's memory. The page widget shows what it holds and rebuilds on `changed`.
//
// Owned by a std::shared_ptr: every running operation holds the state, so an operation that
// ends after the page went changes nothing visible (the mounted flag is cleared by dispose).
// Failures of operations started from the event loop are logged, never thrown into Qt. The
// sandboxes it binds are never closed: a later page of the same Murn reuses them. UI thread.
class _MurnChatPageState : public QObject,
                           public MurnChatPageHost,
                           public std::enable_shared_from_this<_MurnChatPageState> {
    Q_OBJECT
public:
    _MurnChatPageState(QString murnId, std::optional<MurnChatLaunchArgs> launchArgs,
                       MurnChatPageServices services);
    ~_MurnChatPageState() override;

    // Takes the services, starts the session-list reaction, listens to the remote commands and
    // starts _initialize. Called once.
    void initState();
    // Saves an unsaved session once more (not awaited) and releases every listener.
    void dispose();

    // What the page shows.
    const QString& murnId() const { return _murnId; }
    qint64 murnIdInt() const { return _murnIdInt; }
    const std::optional<MurnChatLaunchArgs>& launchArgs() const { return _launchArgs; }
    bool isLoading() const override { return _loading; }
    const std::optional<QString>& errorText() const { return _errorText; }
    bool isExiting() const override { return _exiting; }
    bool isMounted() const { return _mounted; }
    const std::optional<models::MurnProfile>& murn() const override { return _murn; }
    const std::shared_ptr<velmora::MessageStore>& messageStore() const { return _messageStore; }
    const std::shared_ptr<velmora::AgentExecutionStore>& agentExecutionStore() const {
        return _agentExecutionStore;
    }
    const std::shared_ptr<velmora::WorkspaceStore>& workspaceStore() const {
        return _workspaceStore;
    }
    // The bound sandbox's session manager.
    velmora::SessionManager* sessionManager() const { return _sessionManager.get(); }
    const std::shared_ptr<velmora::SessionStore>& sessionStore() const { return _sessionStore; }
    const std::shared_ptr<velmora::SandboxManager>& sandboxManager() const {
        return _sandboxManager;
    }
    const std::shared_ptr<MurnDirectoryService>& directoryService() const { return _dirService; }
    std::shared_ptr<ExtendedWorkspaceStore> extendedWorkspaceStore() const override {
        return _extendedWorkspaceStore;
    }
    std::shared_ptr<WorkspacePickerPanel> workspacePicker() const override {
        return _services.workspacePicker;
    }
    std::shared_ptr<MurnSettingsDialog> settingsDialog() const override {
        return _services.settings;
    }
    std::shared_ptr<MurnWorkspaceBrowserPanelFactory> browserPanels() const override {
        return _services.browserPanels;
    }
    std::shared_ptr<MurnFileDetailPanelFactory> fileDetailPanels() const override {
        return _services.fileDetailPanels;
    }
    const velmora::ChatPanelServices& chatPanelServices() const { return _services.chat; }
    // The server sessions of this Murn, in the session store's order.
    velmora::ServerSessionList* filteredServerSessions() const;
    qint64 userId() const { return _userId; }
    qint64 twinId() const { return _twinId; }
    const QSet<QString>& loadedMurnAgentIds() const { return _loadedMurnAgentIds; }
    // The Murn's "workspace" folder; empty without a Murn.
    QString workspaceFolder() const override;

    bool hasMessageStore() const override { return _messageStore != nullptr; }
    // The page widget showing this state (set by the page; null once it is gone).
    QWidget* pageWidget() override { return _pageWidget; }
    void setPageWidget(QWidget* page) { _pageWidget = page; }

    // The view state of the app bar and the browser; each setter rebuilds the page.
    bool fileBrowserShown() const override { return _fileBrowserShown; }
    void setFileBrowserShown(bool shown) override;
    const std::optional<QString>& selectedFilePath() const override { return _selectedFilePath; }
    void setSelectedFilePath(std::optional<QString> path) override;
    const std::optional<ExtendedWorkspace>& selectedClientWorkspace() const override {
        return _selectedClientWorkspace;
    }
    void setSelectedClientWorkspace(std::optional<ExtendedWorkspace> workspace) override;

    // Initialisation.
    QCoro::Task<> _initialize();
    // The error view's button: loading again, the error cleared, _initialize from its start.
    QCoro::Task<> retry();
    QCoro::Task<> _resolveSessionIdentity();
    // Reuses or creates the Murn's sandbox and switches to it; _rebindToActiveSandbox follows.
    QCoro::Task<> _initializeSandbox();
    void _bindActiveSandboxStores();
    velmora::SessionManager* _activeSessionManager() const override;
    QCoro::Task<> _initializeWorkspace();
    QCoro::Task<> _syncToolWorkspaceContext(QString folder);
    QCoro::Task<> _initializeExtendedWorkspaces();
    // Puts a workspace into the chat's VFS as "ext_" + alias (read-only unless writable);
    // a missing folder is skipped with a warning.
    void _registerExtWorkspaceToVfs(const ExtendedWorkspace& workspace) override;
    void _unregisterExtWorkspaceFromVfs(const ExtendedWorkspace& workspace) override;
    void _activateMurnContext();
    void _loadMurnAgentsFromRegistry();
    // After initialisation, a new session or a restore switched sandboxes: the stores, session
    // context, workspace, prompt block, Murn context and agents follow the active sandbox.
    QCoro::Task<> _rebindToActiveSandbox();
    QCoro::Task<> _applyLaunchArgsOnce();
    void _attachResourceRegistryListener();
    QCoro::Task<> _syncMurnResourcesFromRegistry();

    // Prompt block and session context.
    QCoro::Task<> _updateMurnSystemPrompt() override;
    QCoro::Task<models::MurnConfig> _getMurnConfig();
    void _applyMurnSessionContext();
    framework::Json _buildMurnSandboxMetadata() const;

    // Sessions.
    QCoro::Task<> _initializeServerSessions();
    void _refreshServerSessionBinding();
    void _syncFilteredServerSessions();
    QCoro::Task<> _reloadServerSessions();
    // Saves the active sandbox's chat locally and on the server. A failure is logged and
    // toasted ("当前会话保存失败：" + error) and never passed on; false then.
    QCoro::Task<bool> _saveCurrentSession(QString reason);
    QCoro::Task<> _persistSessionOnExit();
    QCoro::Task<bool> _confirmSwitchIfGenerating(QString message, QString title);
    QCoro::Task<> _createNewSession() override;
    QCoro::Task<> _restoreSessionByUuid(QString uuid, bool confirmSwitch = true,
                                        bool saveCurrentBeforeSwitch = true);
    QCoro::Task<> _restoreServerSession(models::UserSession session);
    void _configureTodoSync(const std::shared_ptr<velmora::TodoListStore>& todoListStore);

    // Remote commands and sedimentation.
    QCoro::Task<> _onRemoteSendPrompt(QVariant argument);
    QCoro::Task<> _onRemoteRunAgent(QVariant argument);
    QCoro::Task<> _onRemoteStopRun(QVariant argument);
    void _subscribeToAgentEvents();
    QCoro::Task<> _sedimentConversation();

    // Leaving: saves once, then emits "routerGo" with the return route. One exit at a time.
    QCoro::Task<> _handleExit() override;

Q_SIGNALS:
    // Something the page shows changed: the page rebuilds.
    void changed();

private:
    void rebuild();
    // Runs `task` unawaited, logging a failure as "MurnChat: <what> failed: …".
    void start(QCoro::Task<> task, const QString& what);
    std::optional<velmora::Sandbox> findReusableSandbox() const;
    QCoro::Task<> sendRemotePrompt(QVariantMap payload);
    void listenToRemoteCommands();

    const QString _murnId;
    const qint64 _murnIdInt;
    const std::optional<MurnChatLaunchArgs> _launchArgs;
    const MurnChatPageServices _services;

    std::shared_ptr<MurnStore> _murnStore;
    std::shared_ptr<MurnDirectoryService> _dirService;
    std::shared_ptr<velmora::SandboxManager> _sandboxManager;
    std::shared_ptr<framework::AuthStore> _authStore;
    std::shared_ptr<MurnSedimentationService> _sedimentationService;
    std::shared_ptr<velmora::SessionStore> _sessionStore;
    std::shared_ptr<ExtendedWorkspaceStore> _extendedWorkspaceStore;

    std::shared_ptr<velmora::SessionManager> _sessionManager;
    std::shared_ptr<velmora::MessageStore> _messageStore;
    std::shared_ptr<velmora::WorkspaceStore> _workspaceStore;
    std::shared_ptr<velmora::AgentExecutionStore> _agentExecutionStore;
    std::optional<models::MurnProfile> _murn;
    std::optional<models::MurnConfig> _config;

    QPointer<QWidget> _pageWidget;
    bool _fileBrowserShown = true;
    std::optional<QString> _selectedFilePath;
    std::optional<ExtendedWorkspace> _selectedClientWorkspace;
    bool _loading = true;
    std::optional<QString> _errorText;
    bool _mounted = true;
    qint64 _userId = -1;
    qint64 _twinId = -1;
    std::shared_ptr<velmora::SessionSyncBinding> _sessionSyncBinding;
    bool _exiting = false;
    bool _sessionPersisted = false;
    bool _persisting = false;
    bool _launchArgsApplied = false;
    QMetaObject::Connection _registryListener;
    bool _resourceSyncing = false;
    // A registry change while a sync awaits the prompt: one more sync follows.
    bool _resourceSyncAgain = false;
    QSet<QString> _loadedMurnAgentIds;
    velmora::VelmicSubscription _completionSubscription;
    QMetaObject::Connection _sessionListReaction;
    QPointer<velmora::ServerSessionList> _filteredServerSessions;
    QList<std::pair<QString, framework::EventBus::Handle>> _remoteHandles;
    // The last answer deposited: its message id and the chat's message count then.
    std::optional<std::pair<QString, qsizetype>> _lastDeposit;
};

}  // namespace quintarel
