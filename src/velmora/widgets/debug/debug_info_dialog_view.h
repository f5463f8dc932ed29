#pragma once

#include <QDateTime>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

#include "framework/core/json/json.h"
#include "velmora/core/agent/velmic_agent.h"
#include "velmora/core/provider/models/model.h"
#include "velmora/core/scenario/velmic_scenario.h"
#include "velmora/records/chat_message.h"
#include "velmora/records/sent_tools_record.h"
#include "velmora/records/tool_call_record.h"
#include "velmora/widgets/debug/debug_info_dialog.h"
#include "velmora/widgets/debug/harness_install_panel.h"
#include "velmora/widgets/debug/skills/skill_test_panel.h"

class QTabWidget;
class QTimer;

namespace velmora {

class AgentExecutionStore;
class DebugCardList;
class MessageStore;
class ProviderStore;
class ResourceObservabilityStore;
class ResourceRegistry;
class ResourceRegistryStore;

// The services the debug dialog reads, each none when it is not registered. Looked up once per
// opening: a service registered while the dialog is open shows only when it is opened again.
struct DebugInfoServices {
    QPointer<ProviderStore> providerStore;
    QPointer<ResourceRegistryStore> registryStore;
    QPointer<ResourceObservabilityStore> observabilityStore;
    QPointer<ResourceRegistry> registry;
    std::shared_ptr<HarnessInstallSource> harnessSource;
    // The routine executor's look-up for the skill test panel.
    std::function<std::shared_ptr<RoutineExecutor>()> routineExecutor;
};

// What "复制话轮" copies: the conversation's records taken on the UI thread, so the JSON can
// be built elsewhere.
struct DebugTurnData {
    QDateTime timestamp;
    std::optional<VelmicAgent> agent;
    std::optional<VelmicScenario> scenario;
    std::optional<Model> model;
    QString systemPrompt;
    QString extension;
    QList<ChatMessage> messages;
    QList<ToolCallRecord> toolCalls;
    QList<SentToolsRecord> toolsSent;

    // The snapshot: "timestamp", "agent", "scenario", "model", "systemPrompt", "messages",
    // "toolCalls" (total and the last 10) and "toolsSent", in this order. Pure; any thread.
    framework::Json toJson() const;
};

// The developer's view into one agent chat, in ten tabs: the effective system prompt with the
// agent, scenario and model; the user inputs; the assistant replies; the tool lists sent; the
// tool calls; the harness install state; the agents to switch to; the skills; every message;
// the resource calls. It reads the stores when a tab is shown; a store change marks the tabs
// that read it, and one rebuild of the shown tab follows at most once a frame. "复制话轮" puts
// the conversation's JSON (built on the thread pool) on the clipboard. Writes nothing to disk.
// UI thread; the stores must outlive the view.
class DebugInfoDialogView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kTabCount = 10;
    static constexpr int kRebuildDelayMs = 16;

    DebugInfoDialogView(AgentExecutionStore* agentExecutionStore, MessageStore& messageStore,
                        DebugSkillScope scope, DebugInfoServices services,
                        QWidget* parent = nullptr);
    ~DebugInfoDialogView() override;

    QTabWidget* tabs() const { return _tabController; }
    // The current tab's content, built when the tab was first shown (none before).
    QWidget* tabContent(int index) const;
    // Rebuilds what is marked now instead of on the next frame.
    void flushRebuilds();
    DebugTurnData _gatherCurrentTurnData() const;
    void _copyCurrentTurnMessages();
    // The view of the list tabs (2, 3, 4, 5, 7 and 9), none before built.
    DebugCardList* listOf(int index) const;

Q_SIGNALS:
    // The clipboard holds the copy (or the copy failed and said so).
    void copyFinished();

private:
    enum Tab {
        systemPrompt,
        userInputs,
        assistantReplies,
        toolsParams,
        toolCalls,
        harnessInstall,
        agentSwitching,
        skills,
        fullMessages,
        resourceObservability
    };

    QWidget* _buildHeader();
    void markDirty(std::initializer_list<int> tabs);
    void buildTab(int index);
    void _buildSystemPromptTab(QWidget* page);
    void buildMessageList(int index, QWidget* page);
    void _buildToolsParamsTab(QWidget* page);
    void _buildToolCallsTab(QWidget* page);
    void _buildHarnessInstallTab(QWidget* page);
    void _buildAgentSwitchingTab(QWidget* page);
    void _buildSkillsTab(QWidget* page);
    void _buildResourceObservabilityTab(QWidget* page);
    void selectAgent(const VelmicAgent& agent);
    void showSnackBar(const QString& text);

    QPointer<AgentExecutionStore> _agentStore;
    QPointer<MessageStore> _messageStore;
    DebugSkillScope _scope;
    DebugInfoServices _services;
    QTabWidget* _tabController = nullptr;
    QList<QWidget*> _pages;
    QList<DebugCardList*> _lists;
    QSet<int> _built;
    QSet<int> _dirty;
    QTimer* _rebuildTimer = nullptr;
};

// Shows DebugInfoDialogView at 85 % of the window's width and height, over the services the
// look-up gives at each opening.
class ModalDebugInfoDialog final : public DebugInfoDialog {
public:
    explicit ModalDebugInfoDialog(std::function<DebugInfoServices()> services);
    void showDebugDialog(QWidget* context, AgentExecutionStore* agentExecutionStore,
                         MessageStore& messageStore, DebugSkillScope scope) override;

private:
    std::function<DebugInfoServices()> _services;
};

}  // namespace velmora
