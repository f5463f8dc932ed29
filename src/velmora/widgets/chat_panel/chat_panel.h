#pragma once

#include <QColor>
#include <QCoroTask>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

#include "framework/widgets/bottom_sheet_overlay.h"
#include "models/research/user_session.h"
#include "velmora/services/sandbox/sandbox.h"
#include "velmora/widgets/chat_panel/chat_panel_services.h"
#include "velmora/widgets/debug/skills/debug_skill_scope.h"

class QLabel;
class QStackedWidget;
class QToolButton;

namespace velmora {

class AgentErrorText;
class AgentExecutionStore;
class ChatAgentCards;
class ChatErrorBanner;
class ChatUsageEstimator;
class ContextUsageBar;
class _TypingIndicatorWidget;
class ChatFrameCoalescer;
class ChatListView;
class MessageStore;
class ScenarioRuntimeController;
class TodoListStore;
class ToolCallIndex;
class ServerSessionList;
class SessionManager;
struct ChatFrame;
struct Session;

enum class ChatPanelPresentation { conversation };

// What the host passes a ChatPanel beside its two stores.
struct ChatPanelOptions {
    // The chat's session manager; without one, the active sandbox's of the services' sandboxes.
    SessionManager* sessionManager = nullptr;
    bool showHeader = true;
    QString emptyStateTitle;
    // Who the typing indicator says is typing; empty: the environment's assistant name.
    QString assistantName;
    ChatPanelPresentation presentation = ChatPanelPresentation::conversation;
    DebugSkillScope debugSkillScope = DebugSkillScope::all;
    // When given, the history sheet lists these server sessions instead of the local ones.
    ServerSessionList* serverSessions = nullptr;
    std::function<void()> onOpenHistory;
    std::function<bool()> isServerSessionsLoading;
    std::function<QCoro::Task<>(models::UserSession)> onRestoreServerSession;
    std::function<void()> onClear;
    // Handed to every bubble (scenario UI panels); may be null.
    ScenarioRuntimeController* scenarioController = nullptr;
};

// The conversation view of an agent chat: a header (title, message count and the session
// actions "历史会话", "新建会话", "清空对话"), the message list of the chat's store with the
// empty view when nothing shows, and the jump-to-bottom button. The list follows the end while
// the user leaves it there (within 140 pixels). Store signals reach the list through one frame
// coalescer. A failed save before a switch is toasted and the switch goes on. Without a session
// manager the panel shows "ChatPanel: No SessionManager provided and no active sandbox exists"
// in place of its list and logs it. The stores must outlive the panel or be replaced by
// setStores first; the services are held for the panel's life. UI thread only.
class ChatPanel : public QWidget {
    Q_OBJECT

public:
    static inline const QString kNoSessionManager =
        QStringLiteral("ChatPanel: No SessionManager provided and no active sandbox exists");
    static constexpr int kTypingInset = 64;
    static constexpr int kIdleInset = 8;

    ChatPanel(MessageStore& messageStore, AgentExecutionStore& agentExecutionStore,
              ChatPanelServices services, ChatPanelOptions options, QWidget* parent = nullptr);
    ~ChatPanel() override;

    // The host passes other stores: following starts again.
    void setStores(MessageStore& messageStore, AgentExecutionStore& agentExecutionStore);
    // Follows the end again and scrolls there.
    void scrollToBottom();

    bool isFollowing() const;
    QString titleText() const;
    QString countText() const;
    QString titleFallback() const { return _titleFallback; }
    ChatListView* listView() const { return _list; }
    QWidget* emptyView() const { return _emptyView; }
    ChatAgentCards* agentCards() const { return _agentCards; }
    QLabel* stateErrorLabel() const { return _stateError; }
    QToolButton* historyButton() const { return _historyButton; }
    QToolButton* newSessionButton() const { return _newButton; }
    QToolButton* clearButton() const { return _clearButton; }
    // Shown only to administrators, and only when the services hold a debug dialog.
    QToolButton* debugButton() const { return _debugButton; }
    QToolButton* jumpToBottomButton() const { return _jumpButton; }
    _TypingIndicatorWidget* typingIndicator() const { return _typing; }
    ChatErrorBanner* errorBanner() const { return _errorBanner; }
    ContextUsageBar* usageBar() const { return _usageBar; }
    framework::BottomSheetOverlay* historySheet() const { return _sheet; }

    // The session actions, also run by the header's buttons.
    QCoro::Task<> _createNewSession();
    QCoro::Task<> _confirmClearChat();
    QCoro::Task<> _showSessionHistory();
    void _showDebugDialog();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    bool _debugAvailable() const;
    SessionManager* _resolveSessionManager() const;
    // The sandbox of the panel's session manager; the active one when that is unknown.
    std::optional<Sandbox> _panelSandbox() const;
    TodoListStore* _todoListStore() const;
    void connectStores();
    void onFrame(const ChatFrame& frame);
    void refreshHeader();
    void refreshArea();
    void placeOverlays();
    QWidget* buildHeader();
    QWidget* buildEmptyView();
    void _buildAgentCards();
    QCoro::Task<bool> _confirmSwitchIfGenerating();
    void _saveCurrentSessionBeforeSwitch();
    QCoro::Task<> _switchToLocalSession(Session session);
    QCoro::Task<> _switchToServerSession(models::UserSession session);
    QCoro::Task<> _forkSession();
    void closeSheet();

    QPointer<MessageStore> _messageStore;
    QPointer<AgentExecutionStore> _agentExecutionStore;
    ChatPanelServices _services;
    ChatPanelOptions _options;
    QString _titleFallback = QStringLiteral("对话");
    QStackedWidget* _area = nullptr;
    QWidget* _listHost = nullptr;
    ChatListView* _list = nullptr;
    ChatFrameCoalescer* _coalescer = nullptr;
    std::unique_ptr<ToolCallIndex> _toolCalls;
    ChatUsageEstimator* _usage = nullptr;
    ContextUsageBar* _usageBar = nullptr;
    _TypingIndicatorWidget* _typing = nullptr;
    AgentErrorText* _errorText = nullptr;
    ChatErrorBanner* _errorBanner = nullptr;
    QWidget* _statusHost = nullptr;
    QWidget* _emptyView = nullptr;
    ChatAgentCards* _agentCards = nullptr;
    QMetaObject::Connection _agentConnection;
    QLabel* _stateError = nullptr;
    QWidget* _header = nullptr;
    QLabel* _title = nullptr;
    QLabel* _count = nullptr;
    QToolButton* _historyButton = nullptr;
    QToolButton* _newButton = nullptr;
    QToolButton* _clearButton = nullptr;
    std::optional<bool> _clearIconFor;  // the state its icon was drawn for (any messages)
    QToolButton* _debugButton = nullptr;
    QToolButton* _jumpButton = nullptr;
    QColor _jumpFill;  // the jump button's colour as last styled
    QPointer<framework::BottomSheetOverlay> _sheet;
    // The missing manager is logged once until one is found again.
    mutable bool _reportedNoManager = false;
};

}  // namespace velmora
