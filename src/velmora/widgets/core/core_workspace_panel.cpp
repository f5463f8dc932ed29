#include "velmora/widgets/core/core_workspace_panel.h"

#include <QVBoxLayout>

#include "velmora/services/harness_store.h"
#include "velmora/stores/agent_execution_store.h"
#include "velmora/stores/message_store.h"
#include "velmora/stores/provider_store.h"
#include "velmora/widgets/common/chat_widget_kit.h"
#include "velmora/widgets/common/widgets_logging.h"
#include "velmora/widgets/input/smart_input_area.h"

namespace velmora {

namespace {

constexpr int kCornerRadius = 16;

// What the chat panel is built with beyond its stores and the callbacks it reads through the
// panel; a change of any of these builds it again.
bool sameChatPanelShape(const CoreWorkspacePanelInputs& a, const CoreWorkspacePanelInputs& b) {
    return a.sessionManager == b.sessionManager && a.showHeader == b.showHeader &&
           a.emptyStateTitle == b.emptyStateTitle && a.assistantName == b.assistantName &&
           a.scenarioController == b.scenarioController && a.debugSkillScope == b.debugSkillScope &&
           a.serverSessions == b.serverSessions &&
           bool(a.isServerSessionsLoading) == bool(b.isServerSessionsLoading) &&
           bool(a.onRestoreServerSession) == bool(b.onRestoreServerSession);
}

// The host may rebuild from inside a callback of the part being replaced (a send, a clear):
// the old part leaves the layout now and is deleted once that call has returned.
void retire(QWidget* part) {
    if (!part) return;
    part->hide();
    part->setParent(nullptr);
    part->deleteLater();
}

}  // namespace

CoreWorkspacePanel::CoreWorkspacePanel(CoreWorkspacePanelInputs inputs, ChatPanelServices services,
                                       QWidget* parent)
    : QFrame(parent), _inputs(std::move(inputs)), _services(std::move(services)) {
    setObjectName(QStringLiteral("coreWorkspacePanel"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#coreWorkspacePanel { background: %1; border: none; "
                                 "border-radius: %2px; }")
                      .arg(cssColor(chatScheme().surface))
                      .arg(kCornerRadius));
    _column = new QVBoxLayout(this);
    _column->setContentsMargins(0, 0, 0, 0);
    _column->setSpacing(0);
    buildChatPanel();
    if (_inputs.showInputArea) buildInputArea();
}

CoreWorkspacePanel::~CoreWorkspacePanel() = default;

void CoreWorkspacePanel::setInputs(CoreWorkspacePanelInputs inputs) {
    const bool rebuildChat = !sameChatPanelShape(_inputs, inputs) || !_chatPanel;
    const bool storesChanged = _inputs.messageStore != inputs.messageStore ||
                               _inputs.agentExecutionStore != inputs.agentExecutionStore;
    const bool rebuildInput = _inputs.messageStore != inputs.messageStore ||
                              _inputs.inputAccessory != inputs.inputAccessory ||
                              _inputs.inputAccessoryScrollable != inputs.inputAccessoryScrollable;
    const bool agentChanged = _inputs.agentExecutionStore != inputs.agentExecutionStore;
    // An accessory the host passes again outlives the composer that held it.
    QWidget* keptAccessory =
        _inputs.inputAccessory == inputs.inputAccessory ? inputs.inputAccessory : nullptr;
    _inputs = std::move(inputs);

    if (rebuildChat) {
        retire(_chatPanel);
        _chatPanel = nullptr;
        buildChatPanel();
    } else if (storesChanged && _inputs.messageStore && _inputs.agentExecutionStore) {
        _chatPanel->setStores(*_inputs.messageStore, *_inputs.agentExecutionStore);
    }

    if (rebuildInput) dropInputArea(keptAccessory);
    if (_inputs.showInputArea && !_inputArea) {
        buildInputArea();
    } else if (_inputArea && agentChanged) {
        _inputArea->setAgentStore(_inputs.agentExecutionStore);
    }
    // Hidden, not dropped: what the user typed is there again when the composer comes back.
    if (_inputArea) _inputArea->setVisible(_inputs.showInputArea);
}

QCoro::Task<> CoreWorkspacePanel::send(QString text) {
    // Both are read now: the host may rebuild the panel, or drop it, while the send runs.
    std::function<QCoro::Task<>(QString)> onSend = _inputs.onSend;
    if (onSend) {
        auto sending = onSend(std::move(text));
        co_await sending;
        co_return;
    }
    std::shared_ptr<MessageStore> store = _inputs.messageStore;
    if (!store) co_return;
    auto sending = store->sendMessage(std::move(text));
    co_await sending;
}

ChatPanelOptions CoreWorkspacePanel::chatPanelOptions() {
    ChatPanelOptions options;
    options.sessionManager = _inputs.sessionManager;
    options.showHeader = _inputs.showHeader;
    options.emptyStateTitle = _inputs.emptyStateTitle;
    options.assistantName = _inputs.assistantName;
    options.presentation = ChatPanelPresentation::conversation;
    options.debugSkillScope = _inputs.debugSkillScope;
    options.serverSessions = _inputs.serverSessions;
    options.scenarioController = _inputs.scenarioController;
    // The callbacks go through the panel, so a rebuild's callbacks reach the chat panel at once.
    options.onOpenHistory = [this] {
        if (_inputs.onOpenHistory) _inputs.onOpenHistory();
    };
    options.onClear = [this] {
        if (_inputs.onClear) _inputs.onClear();
    };
    if (_inputs.isServerSessionsLoading) {
        options.isServerSessionsLoading = [this] {
            return _inputs.isServerSessionsLoading && _inputs.isServerSessionsLoading();
        };
    }
    if (_inputs.onRestoreServerSession) {
        options.onRestoreServerSession = [this](models::UserSession session) -> QCoro::Task<> {
            auto restore = _inputs.onRestoreServerSession;
            if (!restore) co_return;
            auto restoring = restore(std::move(session));
            co_await restoring;
        };
    }
    return options;
}

void CoreWorkspacePanel::buildChatPanel() {
    if (!_inputs.messageStore || !_inputs.agentExecutionStore) {
        qCCritical(lcVelmoraWidgets)
            << "CoreWorkspacePanel: a message store and an agent execution "
               "store are required";
        return;
    }
    _chatPanel = new ChatPanel(*_inputs.messageStore, *_inputs.agentExecutionStore, _services,
                               chatPanelOptions(), this);
    _column->insertWidget(0, _chatPanel, 1);
}

void CoreWorkspacePanel::buildInputArea() {
    if (!_inputs.messageStore || !_inputs.agentExecutionStore) return;
    if (!_services.providers) {
        qCCritical(lcVelmoraWidgets)
            << "CoreWorkspacePanel: no ProviderStore registered, the composer "
               "is left out";
        return;
    }
    SmartInputArea::Inputs composer{
        .messageStore = _inputs.messageStore,
        .agentStore = _inputs.agentExecutionStore,
        .providerStore = _services.providers,
        .harnessStore = _services.harness,
        .onSend = [this](QString text) { return send(std::move(text)); },
        .inputAccessory = _inputs.inputAccessory,
        .inputAccessoryScrollable = _inputs.inputAccessoryScrollable,
    };
    _inputArea = new SmartInputArea(std::move(composer), this);
    _column->addWidget(_inputArea);
}

void CoreWorkspacePanel::dropInputArea(QWidget* keep) {
    if (!_inputArea) return;
    if (keep && _inputArea->isAncestorOf(keep)) {
        keep->hide();
        keep->setParent(this);
    }
    retire(_inputArea);
    _inputArea = nullptr;
}

}  // namespace velmora
