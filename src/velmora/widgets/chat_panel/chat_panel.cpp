#include "velmora/widgets/chat_panel/chat_panel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QResizeEvent>
#include <QScrollBar>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "framework/config/application.h"
#include "framework/platform/confirm_dialog.h"
#include "framework/platform/fire_and_forget.h"
#include "framework/platform/kit_icon.h"
#include "framework/platform/owner_bound.h"
#include "framework/stores/auth_store.h"
#include "framework/theme/app_theme.h"
#include "framework/widgets/bottom_sheet_overlay.h"
#include "velmora/core/agent/agent_registry.h"
#include "velmora/core/session/session.h"
#include "velmora/core/session/session_manager.h"
#include "velmora/services/harness_store.h"
#include "velmora/services/sandbox/sandbox_manager.h"
#include "velmora/stores/agent_execution_store.h"
#include "velmora/stores/chat_store.h"
#include "velmora/stores/compact_store.h"
#include "velmora/stores/execution_store.h"
#include "velmora/stores/message_store.h"
#include "velmora/stores/provider_store.h"
#include "velmora/stores/todo_list_store.h"
#include "velmora/stores/workspace_store.h"
#include "velmora/widgets/chat_panel/breathing_circle.h"
#include "velmora/widgets/chat_panel/chat_agent_cards.h"
#include "velmora/widgets/chat_panel/chat_frame_coalescer.h"
#include "velmora/widgets/chat_panel/chat_list_view.h"
#include "velmora/widgets/chat_panel/chat_panel_items.h"
#include "velmora/widgets/chat_panel/chat_status_widgets.h"
#include "velmora/widgets/chat_panel/chat_usage_estimator.h"
#include "velmora/widgets/chat_panel/session_history_sheet.h"
#include "velmora/widgets/chat_panel/shared_usage_estimator.h"
#include "velmora/widgets/common/widgets_logging.h"
#include "velmora/widgets/debug/debug_info_dialog.h"
#include "velmora/widgets/optimization/compact_status_bar.h"
#include "velmora/widgets/parts/attachment_view_model.h"
#include "velmora/widgets/tool_cards/tool_call_index.h"

namespace velmora {

namespace {

constexpr int kJumpMargin = 16;
constexpr int kJumpSize = 40;

QToolButton* headerAction(const QString& icon, const QString& tip, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setIcon(framework::kitIcon(icon, framework::AppTheme::tokens().scheme.onSurface, 18));
    button->setIconSize({18, 18});
    button->setToolTip(tip.toHtmlEscaped());
    button->setAccessibleName(tip);
    button->setAutoRaise(true);
    return button;
}

// Asks with a confirmation dialog, awaited through its finished signal: true only for confirm.
QCoro::Task<bool> ask(QWidget* parent, framework::ConfirmDialog::Options options) {
    auto* dialog = new framework::ConfirmDialog(parent, std::move(options));
    dialog->open();
    QPointer<framework::ConfirmDialog> watched(dialog);
    const bool finished = co_await framework::signalOrGone(dialog, &QDialog::finished);
    if (!finished || !watched) co_return false;
    const bool yes = watched->answered() && watched->result() == QDialog::Accepted;
    watched->deleteLater();
    co_return yes;
}

}  // namespace

ChatPanel::ChatPanel(MessageStore& messageStore, AgentExecutionStore& agentExecutionStore,
                     ChatPanelServices services, ChatPanelOptions options, QWidget* parent)
    : QWidget(parent),
      _messageStore(&messageStore),
      _agentExecutionStore(&agentExecutionStore),
      _services(std::move(services)),
      _options(std::move(options)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    _header = buildHeader();
    _header->setVisible(_options.showHeader);
    column->addWidget(_header);
    // The usage bar belongs to the chat's store: it is made again with the stores.
    _statusHost = new QWidget(this);
    _statusHost->setLayout(new QVBoxLayout);
    _statusHost->layout()->setContentsMargins(0, 0, 0, 0);
    column->addWidget(_statusHost);

    _area = new QStackedWidget(this);
    _listHost = new QWidget(_area);
    auto* hostLayout = new QVBoxLayout(_listHost);
    hostLayout->setContentsMargins(0, 0, 0, 0);
    _emptyView = buildEmptyView();
    _stateError = new QLabel(kNoSessionManager, _area);
    _stateError->setTextFormat(Qt::PlainText);
    _stateError->setAlignment(Qt::AlignCenter);
    _stateError->setWordWrap(true);
    _area->addWidget(_listHost);
    _area->addWidget(_emptyView);
    _area->addWidget(_stateError);
    column->addWidget(_area, 1);
    if (_services.compaction) column->addWidget(new CompactStatusBar(*_services.compaction, this));
    _errorText = new AgentErrorText(
        [this]() -> std::optional<QString> {
            if (!_messageStore) return std::nullopt;
            return _messageStore->executionStore().traceId();
        },
        this);
    _errorBanner = new ChatErrorBanner(*_errorText, this);
    column->addWidget(_errorBanner);

    _jumpButton = new QToolButton(_listHost);
    _jumpButton->setFixedSize(kJumpSize, kJumpSize);
    _jumpButton->setIconSize({22, 22});
    _jumpButton->setToolTip(QStringLiteral("回到底部"));
    _jumpButton->hide();
    connect(_jumpButton, &QToolButton::clicked, this, &ChatPanel::scrollToBottom);

    if (const SessionManager* manager = _resolveSessionManager();
        manager && manager->currentSession()) {
        _titleFallback = manager->currentSession()->title.isEmpty()
                             ? QStringLiteral("对话")
                             : manager->currentSession()->title;
    }
    connectStores();
}

ChatPanel::~ChatPanel() = default;

SessionManager* ChatPanel::_resolveSessionManager() const {
    if (_options.sessionManager) return _options.sessionManager;
    // Resolved at every use, so a change of the active sandbox counts from the next one.
    if (_services.sandboxes) {
        if (const auto manager = _services.sandboxes->activeSessionManager()) {
            _reportedNoManager = false;
            return manager.get();
        }
    }
    if (!std::exchange(_reportedNoManager, true)) {
        qCCritical(lcVelmoraWidgets).noquote() << kNoSessionManager;
    }
    return nullptr;
}

void ChatPanel::setStores(MessageStore& messageStore, AgentExecutionStore& agentExecutionStore) {
    if (&messageStore == _messageStore && &agentExecutionStore == _agentExecutionStore) return;
    _messageStore = &messageStore;
    _agentExecutionStore = &agentExecutionStore;
    connectStores();
}

std::optional<Sandbox> ChatPanel::_panelSandbox() const {
    if (!_services.sandboxes) return std::nullopt;
    if (const SessionManager* manager = _resolveSessionManager()) {
        if (const Sandbox* own = _services.sandboxes->sandboxes().find(manager->sandboxId()))
            return *own;
    }
    return _services.sandboxes->activeSandbox();
}

TodoListStore* ChatPanel::_todoListStore() const {
    const std::optional<Sandbox> sandbox = _panelSandbox();
    if (!sandbox || !sandbox->scope) return nullptr;
    try {
        return sandbox->todoListStore().get();
    } catch (const std::exception& error) {
        qCWarning(lcVelmoraWidgets).noquote()
            << QStringLiteral("No todo list for the chat (non-fatal): %1").arg(error.what());
        return nullptr;
    }
}

void ChatPanel::connectStores() {
    delete _coalescer;
    // The overlays of the old list: the indicator goes with it, the button stays.
    delete _typing;
    _typing = nullptr;
    _jumpButton->setParent(_listHost);
    delete _list;
    delete _usageBar;
    _usageBar = nullptr;
    ChatStore& chat = _messageStore->chatStore();
    // The composer's meter reads the same estimates.
    _usage = &sharedUsageEstimator(chat);
    if (_services.providers) {
        _usageBar = new ContextUsageBar(*_usage, *_services.providers, _statusHost);
        _statusHost->layout()->addWidget(_usageBar);
    }
    _toolCalls = std::make_unique<ToolCallIndex>(chat);
    ChatPanelItemSources sources{
        [this]() -> const ChatStore* {
            return _messageStore ? &_messageStore->chatStore() : nullptr;
        },
        [this] { return _messageStore.data(); },
        [this] { return static_cast<const ToolCallIndex*>(_toolCalls.get()); },
        [this] { return _todoListStore(); },
        [this] {
            AttachmentRoots roots;
            const std::optional<Sandbox> sandbox = _panelSandbox();
            try {
                if (sandbox && sandbox->scope) {
                    if (const auto& root = sandbox->workspaceStore()->rootDirectory())
                        roots.folders.append(*root);
                }
            } catch (const std::exception&) {
                // A sandbox without a workspace reads attachments from nowhere.
            }
            return roots;
        },
        _options.scenarioController,
        _services.scenarioRenderer.get(),
        _services.previewOpener.get(),
    };
    _list = new ChatListView(chat, chatPanelItemBinders(std::move(sources)), _listHost);
    _listHost->layout()->addWidget(_list);
    _typing = new _TypingIndicatorWidget(*_messageStore, _options.assistantName, _listHost);
    _typing->hide();
    _list->addOverlay(_jumpButton);
    _coalescer = new ChatFrameCoalescer(chat, &_messageStore->executionStore(), this);
    _coalescer->setTodoListStore(_todoListStore());
    connect(_coalescer, &ChatFrameCoalescer::frame, this, &ChatPanel::onFrame);
    connect(&_list->follower(), &framework::EndFollower::followingChanged, this,
            &ChatPanel::refreshArea);
    _list->follower().setFollowing(true);
    _list->setBottomInset(_messageStore->isTyping() ? kTypingInset : kIdleInset);
    disconnect(_agentConnection);
    _agentConnection =
        connect(_agentExecutionStore.data(), &AgentExecutionStore::selectedBuiltinAgentChanged,
                this, &ChatPanel::_buildAgentCards);
    _buildAgentCards();
    refreshHeader();
    refreshArea();
}

void ChatPanel::onFrame(const ChatFrame& frame) {
    // The list first (model, layout, following), then what reads the store beside it.
    _list->setBottomInset(_messageStore->isTyping() ? kTypingInset : kIdleInset);
    _list->applyFrame(frame);
    refreshHeader();
    refreshArea();
}

bool ChatPanel::_debugAvailable() const {
    return _services.debugDialog && _services.auth && _services.auth->isAdminOrSuper();
}

void ChatPanel::_showDebugDialog() {
    if (!_debugAvailable() || !_messageStore) return;
    _services.debugDialog->showDebugDialog(this, _agentExecutionStore.data(), *_messageStore,
                                           _options.debugSkillScope);
}

void ChatPanel::refreshHeader() {
    _debugButton->setVisible(_debugAvailable());
    _title->setText(titleText());
    _count->setText(countText());
    const bool any = !_messageStore->messages().isEmpty();
    // Every frame of a streamed answer comes here: the icon is drawn again only when the state
    // it shows changes.
    if (_clearIconFor == any) return;
    _clearIconFor = any;
    _clearButton->setEnabled(any);
    const auto& tokens = framework::AppTheme::tokens();
    QColor colour = tokens.scheme.error;
    if (!any) colour.setAlphaF(0.38);
    _clearButton->setIcon(framework::kitIcon(QStringLiteral("delete"), colour, 18));
}

void ChatPanel::refreshArea() {
    if (!_resolveSessionManager()) {
        _area->setCurrentWidget(_stateError);
        return;
    }
    const bool anyShown = _list->rowCount() > 0;
    if (!anyShown && _area->currentWidget() != _emptyView) _buildAgentCards();
    _area->setCurrentWidget(anyShown ? _listHost : _emptyView);
    // Over the list, or over the empty view while the first answer is on its way.
    const bool typing = _messageStore->isTyping();
    if (anyShown && _typing->parentWidget() != _list->viewport())
        _list->addOverlay(_typing);
    else if (!anyShown && _typing->parentWidget() != _emptyView)
        _typing->setParent(_emptyView);
    _typing->setVisible(typing);
    if (typing) {
        _typing->refresh();
        _typing->raise();
    }
    const bool showJump =
        anyShown && !_list->follower().isFollowing() && !_messageStore->messages().isEmpty();
    _jumpButton->setVisible(showJump);
    placeOverlays();
}

void ChatPanel::placeOverlays() {
    const bool typing = _messageStore && _messageStore->isTyping();
    const int bottom = typing ? kTypingInset : kJumpMargin;
    // Over the list both sit in its viewport, placed as over the list's host; a fixed size
    // keeps the indicator's changing texts from asking the list to measure its rows again.
    if (_typing && _typing->parentWidget()) {
        QWidget* host = _typing->parentWidget();
        QWidget* frame = host == _emptyView ? host : _listHost;
        const int h = _typing->sizeHint().height();
        _typing->setFixedSize(qMax(0, frame->width() - 32), h);
        _typing->move(host->mapFrom(frame, QPoint(16, frame->height() - h - 8)));
    }
    _jumpButton->move(_jumpButton->parentWidget()->mapFrom(
        _listHost, QPoint(_listHost->width() - kJumpMargin - kJumpSize,
                          _listHost->height() - bottom - kJumpSize)));
    const auto& tokens = framework::AppTheme::tokens();
    QColor fill = tokens.scheme.primaryContainer;
    fill.setAlphaF(0.95);
    // Styling the button polishes it again: only when the theme gave it another colour.
    if (fill == _jumpFill) return;
    _jumpFill = fill;
    // A white arrow on a dark colour, a near-black one on a light colour.
    const double brightness = (0.299 * fill.redF() + 0.587 * fill.greenF() + 0.114 * fill.blueF());
    const QColor arrow = brightness < 0.5 ? tokens.kit.white : QColor(0x1F, 0x1F, 0x1F);
    _jumpButton->setIcon(framework::kitIcon(QStringLiteral("arrow_downward"), arrow, 22));
    _jumpButton->setStyleSheet(
        QStringLiteral("QToolButton { background: %1; border-radius: %2px; }")
            .arg(fill.name(QColor::HexArgb))
            .arg(kJumpSize / 2));
}

void ChatPanel::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeOverlays();
}

bool ChatPanel::isFollowing() const { return _list->follower().isFollowing(); }

QString ChatPanel::titleText() const {
    const SessionManager* manager = _resolveSessionManager();
    if (manager && manager->currentSession() && !manager->currentSession()->title.isEmpty())
        return manager->currentSession()->title;
    return _titleFallback;
}

QString ChatPanel::countText() const {
    return QString::number(_messageStore->messages().size()) + QStringLiteral(" 条消息");
}

QWidget* ChatPanel::buildHeader() {
    auto* header = new QWidget(this);
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(16, 8, 8, 8);
    _title = new QLabel(header);
    _title->setTextFormat(Qt::PlainText);
    QFont font = _title->font();
    font.setWeight(QFont::DemiBold);
    _title->setFont(font);
    _count = new QLabel(header);
    _count->setTextFormat(Qt::PlainText);
    row->addWidget(_title, 1);
    row->addWidget(_count);
    _historyButton = headerAction(QStringLiteral("history"), QStringLiteral("历史会话"), header);
    _newButton = headerAction(QStringLiteral("add"), QStringLiteral("新建会话"), header);
    _debugButton = headerAction(QStringLiteral("bug_report"), QStringLiteral("调试信息"), header);
    _clearButton = headerAction(QStringLiteral("delete"), QStringLiteral("清空对话"), header);
    for (QToolButton* b : {_historyButton, _newButton, _debugButton, _clearButton})
        row->addWidget(b);
    connect(_historyButton, &QToolButton::clicked, this, [this] {
        framework::bindTo(
            this, _showSessionHistory(), [] {}, "历史会话");
    });
    connect(_newButton, &QToolButton::clicked, this, [this] {
        framework::bindTo(
            this, _createNewSession(), [] {}, "新建会话");
    });
    connect(_clearButton, &QToolButton::clicked, this, [this] {
        framework::bindTo(
            this, _confirmClearChat(), [] {}, "清空对话");
    });
    connect(_debugButton, &QToolButton::clicked, this, &ChatPanel::_showDebugDialog);
    return header;
}

QWidget* ChatPanel::buildEmptyView() {
    auto* view = new QWidget(_area);
    auto* column = new QVBoxLayout(view);
    column->addStretch(1);
    column->addWidget(new BreathingCircle(view), 0, Qt::AlignHCenter);
    auto* title = new QLabel(_options.emptyStateTitle, view);
    title->setTextFormat(Qt::PlainText);
    QFont font = title->font();
    font.setPointSizeF(font.pointSizeF() * 1.6);
    font.setWeight(QFont::DemiBold);
    title->setFont(font);
    title->setAlignment(Qt::AlignCenter);
    column->addWidget(title);
    _agentCards = new ChatAgentCards(
        [this](const QString& agentId) {
            if (_agentExecutionStore) _agentExecutionStore->selectBuiltinAgent(agentId);
        },
        view);
    column->addSpacing(16);
    column->addWidget(_agentCards, 0, Qt::AlignHCenter);
    column->addStretch(1);
    return view;
}

void ChatPanel::_buildAgentCards() {
    if (!_services.harness || !_agentExecutionStore) {
        _agentCards->setCards({});
        return;
    }
    const auto& harness = _services.harness;
    const auto& selected = _agentExecutionStore->selectedBuiltinAgent();
    _agentCards->setCards(ChatAgentCards::cardsFor(
        harness->agentPolicies(), _agentExecutionStore->agentRegistry()->getPrimaryAgents(),
        selected ? std::optional(selected->id) : std::nullopt));
}

void ChatPanel::scrollToBottom() {
    _list->follower().setFollowing(true);
    _list->relayout();
    _list->follower().scheduleScrollToEnd();
}

QCoro::Task<bool> ChatPanel::_confirmSwitchIfGenerating() {
    if (!_messageStore->isTyping()) co_return true;
    framework::ConfirmDialog::Options options;
    options.title = QStringLiteral("确认切换会话");
    options.titleIcon = QStringLiteral("warning_rounded");
    options.titleIconColor = framework::AppTheme::tokens().kit.orange;
    options.message =
        QStringLiteral("当前会话正在输出中，切换会话将中断当前输出。\n\n确定要切换吗？");
    options.cancelText = QStringLiteral("取消");
    options.confirmText = QStringLiteral("确认切换");
    auto asked = ask(this, std::move(options));
    const bool yes = co_await asked;
    if (!yes) co_return false;
    QPointer<MessageStore> store = _messageStore;
    if (store) {
        auto stopping = store->stopGeneration();
        co_await stopping;
    }
    co_return true;
}

void ChatPanel::_saveCurrentSessionBeforeSwitch() {
    SessionManager* manager = _resolveSessionManager();
    if (!manager || !manager->currentSession()) return;
    Session session = *manager->currentSession();
    try {
        _messageStore->saveToSession(session, *manager);
    } catch (const std::exception& error) {
        // The switch goes on, but the user learns that the chat was not kept.
        qCWarning(lcVelmoraWidgets).noquote()
            << QStringLiteral("Saving the current session failed: %1").arg(error.what());
        framework::Application::toast(QStringLiteral("当前会话保存失败：") +
                                      QString::fromUtf8(error.what()));
    }
}

QCoro::Task<> ChatPanel::_createNewSession() {
    QPointer<ChatPanel> self(this);
    try {
        auto guard = _confirmSwitchIfGenerating();
        const bool go = co_await guard;
        if (!self || !go) co_return;
        SessionManager* manager = _resolveSessionManager();
        if (!manager) throw std::runtime_error(kNoSessionManager.toStdString());
        _saveCurrentSessionBeforeSwitch();
        const Session created = manager->createSession();
        _messageStore->reloadFromSession(created);
        _messageStore->clearToolExecutionHistory();
        _agentExecutionStore->clearResults();
        _list->follower().setFollowing(true);
        _titleFallback = created.title.isEmpty() ? QStringLiteral("对话") : created.title;
        refreshHeader();
        framework::Application::toast(QStringLiteral("新建会话成功"));
    } catch (const std::exception& error) {
        if (self) {
            framework::Application::toast(QStringLiteral("新建会话失败: ") +
                                          QString::fromUtf8(error.what()));
        }
    }
}

QCoro::Task<> ChatPanel::_confirmClearChat() {
    framework::ConfirmDialog::Options options;
    options.title = QStringLiteral("清空对话");
    options.titleIcon = QStringLiteral("delete");
    options.titleIconTile = true;
    options.message = QStringLiteral("确定要清空所有消息吗？此操作无法撤销。");
    options.cancelText = QStringLiteral("取消");
    options.confirmText = QStringLiteral("清空");
    options.type = framework::ConfirmDialog::Type::Error;
    QPointer<ChatPanel> self(this);
    auto asked = ask(this, std::move(options));
    const bool yes = co_await asked;
    if (!self || !yes) co_return;
    _messageStore->clearMessages();
    _list->follower().setFollowing(true);
    if (_options.onClear) _options.onClear();
}

void ChatPanel::closeSheet() {
    if (_sheet) _sheet->close();
}

QCoro::Task<> ChatPanel::_showSessionHistory() {
    SessionManager* manager = _resolveSessionManager();
    SessionHistorySheet::Callbacks callbacks{
        [this](const Session& s) {
            framework::bindTo(
                this, _switchToLocalSession(s), [] {}, "切换会话");
        },
        [this](const models::UserSession& s) {
            framework::bindTo(
                this, _switchToServerSession(s), [] {}, "切换会话");
        },
        [this] {
            framework::bindTo(
                this, _forkSession(), [] {}, "分支");
        },
    };
    SessionHistorySheet* content = nullptr;
    if (_options.serverSessions) {
        if (_options.onOpenHistory) _options.onOpenHistory();
        content =
            new SessionHistorySheet(*_options.serverSessions, _options.isServerSessionsLoading,
                                    manager, std::move(callbacks));
    } else {
        if (!manager) co_return;
        content = new SessionHistorySheet(*manager, std::move(callbacks));
    }
    if (_sheet) _sheet->close();
    _sheet = framework::BottomSheetOverlay::open(this, content, {0.6, 0.3, 0.9});
    co_await framework::signalOrGone(_sheet.data(), &framework::BottomSheetOverlay::closed);
}

QCoro::Task<> ChatPanel::_switchToLocalSession(Session session) {
    QPointer<ChatPanel> self(this);
    SessionManager* manager = _resolveSessionManager();
    if (!manager) co_return;
    const auto& current = manager->currentSession();
    if (!current || current->id != session.id) {
        auto guard = _confirmSwitchIfGenerating();
        const bool go = co_await guard;
        if (!self || !go) co_return;
        _saveCurrentSessionBeforeSwitch();
        manager->selectSession(session);
        _messageStore->reloadFromSession(session);
        _list->follower().setFollowing(true);
        _titleFallback = session.title;
        refreshHeader();
    }
    closeSheet();
}

QCoro::Task<> ChatPanel::_switchToServerSession(models::UserSession session) {
    QPointer<ChatPanel> self(this);
    auto guard = _confirmSwitchIfGenerating();
    const bool go = co_await guard;
    if (!self || !go) co_return;
    _saveCurrentSessionBeforeSwitch();
    if (_options.onRestoreServerSession) {
        auto restoring = _options.onRestoreServerSession(session);
        co_await restoring;
        if (!self) co_return;
    }
    _list->follower().setFollowing(true);
    _titleFallback = session.title.isEmpty() ? QStringLiteral("对话") : session.title;
    refreshHeader();
    closeSheet();
}

QCoro::Task<> ChatPanel::_forkSession() {
    SessionManager* manager = _resolveSessionManager();
    if (!manager) co_return;
    manager->forkSession();
    closeSheet();
}

}  // namespace velmora
