#pragma once

#include <QCoroTask>
#include <QFrame>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>

#include "models/research/user_session.h"
#include "velmora/widgets/chat_panel/chat_panel.h"

class QVBoxLayout;

namespace velmora {

class SmartInputArea;

// What a host passes a CoreWorkspacePanel. Both stores are required; the rest is optional.
struct CoreWorkspacePanelInputs {
    std::shared_ptr<MessageStore> messageStore;
    std::shared_ptr<AgentExecutionStore> agentExecutionStore;
    SessionManager* sessionManager = nullptr;
    bool showHeader = true;
    QString emptyStateTitle;
    // The chat panel's typing indicator names it; empty: the environment's assistant name.
    QString assistantName;
    ScenarioRuntimeController* scenarioController = nullptr;
    DebugSkillScope debugSkillScope = DebugSkillScope::all;
    ServerSessionList* serverSessions = nullptr;
    std::function<void()> onOpenHistory;
    std::function<bool()> isServerSessionsLoading;
    std::function<QCoro::Task<>(models::UserSession)> onRestoreServerSession;
    std::function<void()> onClear;
    bool showInputArea = true;
    // Taken over by the composer; a new accessory in setInputs replaces the composer.
    QWidget* inputAccessory = nullptr;
    bool inputAccessoryScrollable = false;
    // Replaces the default sending (MessageStore::sendMessage) of a composed text.
    std::function<QCoro::Task<>(QString)> onSend;
};

// The chat area every agent workspace embeds: the chat panel above the composer on one rounded
// card. It holds no chat state: a sent text goes to the host's `onSend` when given, otherwise to
// the message store's sendMessage, both read from the inputs current at the send. Without the
// two stores, or without the services' provider store for the composer, the missing part is
// left out and an error is logged. The services go to the chat panel and the composer for the
// panel's life. The stores and the session manager must outlive the panel or be replaced through
// setInputs first. UI thread.
class CoreWorkspacePanel : public QFrame {
    Q_OBJECT
public:
    CoreWorkspacePanel(CoreWorkspacePanelInputs inputs, ChatPanelServices services,
                       QWidget* parent = nullptr);
    ~CoreWorkspacePanel() override;

    // The host's rebuild: other stores go to both parts, and a change of what the chat panel
    // was built with builds it again; callbacks take effect at once.
    void setInputs(CoreWorkspacePanelInputs inputs);
    const CoreWorkspacePanelInputs& inputs() const { return _inputs; }

    ChatPanel* chatPanel() const { return _chatPanel; }
    // Null until the input area is first shown, or when it cannot be built; kept, hidden, while
    // the host hides it.
    SmartInputArea* inputArea() const { return _inputArea; }

    // The composer's send: what Enter in the composer runs.
    QCoro::Task<> send(QString text);

private:
    void buildChatPanel();
    void buildInputArea();
    // Retires the composer with the accessory it holds, except `keep`.
    void dropInputArea(QWidget* keep = nullptr);
    ChatPanelOptions chatPanelOptions();

    CoreWorkspacePanelInputs _inputs;
    ChatPanelServices _services;
    QVBoxLayout* _column = nullptr;
    QPointer<ChatPanel> _chatPanel;
    QPointer<SmartInputArea> _inputArea;
};

}  // namespace velmora
