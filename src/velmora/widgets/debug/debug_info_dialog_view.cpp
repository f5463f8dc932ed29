#include "velmora/widgets/debug/debug_info_dialog_view.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "framework/config/application.h"
#include "framework/core/errors.h"
#include "framework/platform/kit_icon.h"
#include "framework/platform/owner_bound.h"
#include "framework/theme/app_theme.h"
#include "framework/widgets/dialogs.h"
#include "velmora/core/agent/agent_registry.h"
#include "velmora/core/registry/resource_registry.h"
#include "velmora/core/worker_thread.h"
#include "velmora/stores/agent_execution_store.h"
#include "velmora/stores/chat_store.h"
#include "velmora/stores/message_store.h"
#include "velmora/stores/provider_store.h"
#include "velmora/stores/resource_observability_store.h"
#include "velmora/stores/resource_registry_store.h"
#include "velmora/widgets/debug/debug_card_list.h"
#include "velmora/widgets/debug/resource_observability_view.h"
#include "velmora/widgets/debug/shared/debug_modal.h"
#include "velmora/widgets/debug/shared/debug_shared_widgets.h"
#include "velmora/widgets/debug/skills/skill_available_panel.h"

namespace velmora {

namespace {

const framework::ThemeTokens& dialogTheme() { return framework::AppTheme::tokens(); }

QColor dialogAlpha(QColor colour, double alpha) {
    colour.setAlphaF(float(alpha));
    return colour;
}

std::string utf8(const QString& text) { return text.toStdString(); }

framework::Json textOrNull(const std::optional<QString>& text) {
    return text ? framework::Json(utf8(*text)) : framework::Json(nullptr);
}

QString isoTime(const QDateTime& time) { return time.toString(Qt::ISODateWithMs); }

QString formatName(const std::optional<VelmicScenarioOutputContract>& contract) {
    if (!contract) return QStringLiteral("none");
    return contract->format == ScenarioOutputFormat::json ? QStringLiteral("json")
                                                          : QStringLiteral("text");
}

QLabel* dialogText(const QString& text, int size, const QColor& colour, QWidget* parent,
                   bool bold = false) {
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setStyleSheet(QStringLiteral("font-size: %1px; color: %2; %3")
                             .arg(size)
                             .arg(colour.name(QColor::HexArgb),
                                  bold ? QStringLiteral("font-weight: 600;") : QString()));
    return label;
}

// A centred icon over a title and a muted line.
QWidget* dialogNotice(const QString& icon, int iconSize, const QString& title,
                      const QString& detail, QWidget* parent) {
    const framework::ColorScheme& scheme = dialogTheme().scheme;
    auto* box = new QWidget(parent);
    auto* column = new QVBoxLayout(box);
    column->addStretch(1);
    auto* glyph = new QLabel(box);
    glyph->setAlignment(Qt::AlignCenter);
    glyph->setPixmap(framework::kitIconPixmap(icon, scheme.onSurfaceVariant, iconSize,
                                              box->devicePixelRatioF()));
    column->addWidget(glyph);
    QLabel* heading = dialogText(title, 14, scheme.onSurface, box, true);
    heading->setAlignment(Qt::AlignCenter);
    column->addWidget(heading);
    QLabel* line = dialogText(detail, 12, scheme.onSurfaceVariant, box);
    line->setAlignment(Qt::AlignCenter);
    column->addWidget(line);
    column->addStretch(1);
    return box;
}

void replaceContent(QWidget* page, QWidget* content) {
    QLayout* column = page->layout();
    while (QLayoutItem* item = column->takeAt(0)) {
        if (item->widget()) item->widget()->deleteLater();
        delete item;
    }
    column->addWidget(content);
}

QString messageRevision(const ChatMessage& message) {
    return QStringLiteral("%1/%2/%3%4/%5")
        .arg(message.content.size())
        .arg(message.reasoningContent ? message.reasoningContent->size() : -1)
        .arg(message.isStreaming ? 1 : 0)
        .arg(message.isThinking ? 1 : 0)
        .arg(message.toolCalls ? message.toolCalls->size() : -1);
}

// On the thread pool: the snapshot's text, two spaces deep.
struct EncodeTurnData {
    DebugTurnData data;
    std::pair<QString, QString> operator()() const {
        try {
            return {QString::fromStdString(data.toJson().dump(2)), QString()};
        } catch (...) {
            return {QString(), framework::errorText(std::current_exception())};
        }
    }
};

}  // namespace

framework::Json DebugTurnData::toJson() const {
    using framework::Json;
    Json root = Json::object();
    root["timestamp"] = utf8(isoTime(timestamp));
    Json agentJson = Json::object();
    agentJson["id"] = agent ? Json(utf8(agent->id)) : Json(nullptr);
    agentJson["name"] = agent ? Json(utf8(agent->name)) : Json(nullptr);
    if (agent) {
        Json tools = Json::array();
        for (const QString& tool : agent->tools) tools.push_back(utf8(tool));
        agentJson["tools"] = tools;
    } else {
        agentJson["tools"] = nullptr;
    }
    root["agent"] = agentJson;
    Json scenarioJson = Json::object();
    scenarioJson["id"] = scenario ? Json(utf8(scenario->id)) : Json(nullptr);
    scenarioJson["name"] = scenario ? Json(utf8(scenario->name)) : Json(nullptr);
    scenarioJson["version"] = scenario ? Json(utf8(scenario->version)) : Json(nullptr);
    scenarioJson["outputFormat"] = scenario && scenario->outputContract
                                       ? Json(utf8(formatName(scenario->outputContract)))
                                       : Json(nullptr);
    root["scenario"] = scenarioJson;
    Json modelJson = Json::object();
    modelJson["provider"] = model ? Json(utf8(model->providerID)) : Json(nullptr);
    modelJson["id"] = model ? Json(utf8(model->id)) : Json(nullptr);
    modelJson["name"] = model ? Json(utf8(model->name)) : Json(nullptr);
    root["model"] = modelJson;
    Json prompt = Json::object();
    prompt["main"] = utf8(systemPrompt);
    prompt["extension"] = extension.isEmpty() ? Json(nullptr) : Json(utf8(extension));
    prompt["length"] = systemPrompt.size();
    root["systemPrompt"] = prompt;

    Json all = Json::array();
    qint64 users = 0;
    qint64 assistants = 0;
    for (const ChatMessage& message : messages) {
        users += message.role == QLatin1String("user");
        assistants += message.role == QLatin1String("assistant");
        Json entry = Json::object();
        entry["id"] = utf8(message.id);
        entry["role"] = utf8(message.role);
        entry["content"] = utf8(message.content);
        entry["timestamp"] = utf8(isoTime(message.timestamp));
        entry["hasReasoning"] = message.reasoningContent && !message.reasoningContent->isEmpty();
        entry["reasoningContent"] = textOrNull(message.reasoningContent);
        if (message.toolCalls) {
            Json calls = Json::array();
            for (const Json& call : *message.toolCalls) calls.push_back(call);
            entry["toolCalls"] = calls;
        } else {
            entry["toolCalls"] = nullptr;
        }
        entry["toolCallId"] = textOrNull(message.toolCallId);
        all.push_back(entry);
    }
    Json messagesJson = Json::object();
    messagesJson["total"] = messages.size();
    messagesJson["userCount"] = users;
    messagesJson["assistantCount"] = assistants;
    messagesJson["all"] = all;
    root["messages"] = messagesJson;

    Json recent = Json::array();
    const qsizetype first = std::max<qsizetype>(0, toolCalls.size() - 10);
    for (qsizetype i = first; i < toolCalls.size(); ++i) {
        const ToolCallRecord& record = toolCalls.at(i);
        Json entry = Json::object();
        entry["toolName"] = utf8(record.toolName);
        entry["input"] = record.input;
        entry["output"] = textOrNull(record.output);
        entry["error"] = textOrNull(record.error);
        entry["isSuccess"] = record.isSuccess;
        entry["timestamp"] = utf8(isoTime(record.timestamp));
        recent.push_back(entry);
    }
    Json calls = Json::object();
    calls["total"] = toolCalls.size();
    calls["recent"] = recent;
    root["toolCalls"] = calls;

    Json sent = Json::array();
    for (const SentToolsRecord& record : toolsSent) {
        Json entry = Json::object();
        entry["totalTools"] = record.totalTools;
        Json names = Json::array();
        for (const QString& name : record.toolNames) names.push_back(utf8(name));
        entry["toolNames"] = names;
        entry["timestamp"] = utf8(isoTime(record.timestamp));
        sent.push_back(entry);
    }
    root["toolsSent"] = sent;
    return root;
}

DebugInfoDialogView::DebugInfoDialogView(AgentExecutionStore* agentExecutionStore,
                                         MessageStore& messageStore, DebugSkillScope scope,
                                         DebugInfoServices services, QWidget* parent)
    : QWidget(parent),
      _agentStore(agentExecutionStore),
      _messageStore(&messageStore),
      _scope(scope),
      _services(std::move(services)) {
    setObjectName(QStringLiteral("debugInfoDialog"));
    const framework::ThemeTokens& theme = dialogTheme();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(_buildHeader());

    _tabController = new QTabWidget(this);
    _tabController->setObjectName(QStringLiteral("debugTabs"));
    _tabController->setDocumentMode(true);
    _tabController->tabBar()->setExpanding(false);
    _tabController->tabBar()->setUsesScrollButtons(true);
    _tabController->setIconSize({18, 18});
    _tabController->setStyleSheet(
        QStringLiteral("QTabBar { background: %1; } QTabBar::tab { color: %2; padding: 8px 14px; "
                       "} QTabBar::tab:selected { color: %3; border-bottom: 2px solid %3; }")
            .arg(dialogAlpha(theme.scheme.primary, 0.04).name(QColor::HexArgb),
                 theme.scheme.onSurfaceVariant.name(QColor::HexArgb),
                 theme.scheme.primary.name(QColor::HexArgb)));
    const QList<std::pair<QString, QString>> titles{
        {QStringLiteral("系统提示词"), QStringLiteral("auto_fix_high")},
        {QStringLiteral("用户输入"), QStringLiteral("person")},
        {QStringLiteral("助手回复"), QStringLiteral("smart_toy")},
        {QStringLiteral("Tools 参数"), QStringLiteral("build")},
        {QStringLiteral("函数调用"), QStringLiteral("send")},
        {QStringLiteral("Harness 安装"), QStringLiteral("extension")},
        {QStringLiteral("智能体"), QStringLiteral("people")},
        {QStringLiteral("技能"), QStringLiteral("auto_awesome")},
        {QStringLiteral("完整消息"), QStringLiteral("history_edu")},
        {QStringLiteral("资源调用"), QStringLiteral("timeline")}};
    for (const auto& [title, icon] : titles) {
        auto* page = new QWidget(_tabController);
        auto* pageColumn = new QVBoxLayout(page);
        pageColumn->setContentsMargins(0, 0, 0, 0);
        _pages.append(page);
        _lists.append(nullptr);
        _tabController->addTab(page, framework::kitIcon(icon, theme.scheme.onSurfaceVariant, 18),
                               title);
    }
    column->addWidget(_tabController, 1);

    _rebuildTimer = new QTimer(this);
    _rebuildTimer->setSingleShot(true);
    _rebuildTimer->setInterval(kRebuildDelayMs);
    connect(_rebuildTimer, &QTimer::timeout, this, &DebugInfoDialogView::flushRebuilds);
    connect(_tabController, &QTabWidget::currentChanged, this, [this](int index) {
        if (!_built.contains(index) || _dirty.contains(index)) buildTab(index);
    });

    if (_agentStore) {
        for (auto signal : {&AgentExecutionStore::selectedBuiltinAgentChanged,
                            &AgentExecutionStore::selectedScenarioChanged,
                            &AgentExecutionStore::systemPromptExtensionChanged,
                            &AgentExecutionStore::agentsChanged})
            connect(_agentStore, signal, this, [this] {
                markDirty({systemPrompt, agentSwitching});
            });
    }
    if (_services.providerStore)
        connect(_services.providerStore, &ProviderStore::currentModelChanged, this,
                [this] { markDirty({systemPrompt}); });
    ChatStore& chat = messageStore.chatStore();
    const auto messagesChanged = [this] {
        markDirty({userInputs, assistantReplies, fullMessages});
    };
    connect(&chat, &ChatStore::messageAppended, this, messagesChanged);
    connect(&chat, &ChatStore::messageContentChanged, this, messagesChanged);
    connect(&chat, &ChatStore::messageChanged, this, messagesChanged);
    connect(&chat, &ChatStore::messagesRemoved, this, messagesChanged);
    connect(&chat, &ChatStore::messagesReset, this, messagesChanged);
    connect(&chat, &ChatStore::sentToolsHistoryAppended, this,
            [this] { markDirty({toolsParams}); });
    connect(&chat, &ChatStore::sentToolsHistoryReset, this, [this] { markDirty({toolsParams}); });
    for (auto signal : {&ChatStore::toolCallHistoryReset, &ChatStore::toolExecutionHistoryReset})
        connect(&chat, signal, this, [this] { markDirty({toolCalls}); });
    connect(&chat, &ChatStore::toolCallHistoryAppended, this, [this] { markDirty({toolCalls}); });
    buildTab(0);
}

DebugInfoDialogView::~DebugInfoDialogView() = default;

QWidget* DebugInfoDialogView::_buildHeader() {
    const framework::ThemeTokens& theme = dialogTheme();
    auto* header = new QWidget(this);
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(20, 16, 12, 12);
    auto* badge = new QLabel(header);
    badge->setFixedSize(40, 40);
    badge->setAlignment(Qt::AlignCenter);
    badge->setPixmap(framework::kitIconPixmap(QStringLiteral("terminal"), theme.kit.orange, 22,
                                              badge->devicePixelRatioF()));
    badge->setStyleSheet(QStringLiteral("background: %1; border-radius: 10px;")
                             .arg(dialogAlpha(theme.kit.orange, 0.15).name(QColor::HexArgb)));
    row->addWidget(badge);
    row->addSpacing(12);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(2);
    titles->addWidget(
        dialogText(QStringLiteral("调试信息"), 16, theme.scheme.onSurface, header, true));
    titles->addWidget(dialogText(QStringLiteral("会话详细信息与工具执行记录"), 12,
                                 theme.scheme.onSurfaceVariant, header));
    row->addLayout(titles, 1);
    auto* copy = new QPushButton(QStringLiteral("复制话轮"), header);
    copy->setObjectName(QStringLiteral("copyTurn"));
    copy->setIcon(framework::kitIcon(QStringLiteral("content_copy"), theme.scheme.primary, 16));
    copy->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: %2; border: none; "
                                       "border-radius: 8px; padding: 6px 12px; }")
                            .arg(dialogAlpha(theme.scheme.primary, 0.12).name(QColor::HexArgb),
                                 theme.scheme.primary.name(QColor::HexArgb)));
    connect(copy, &QPushButton::clicked, this, &DebugInfoDialogView::_copyCurrentTurnMessages);
    row->addWidget(copy);
    auto* close = new QToolButton(header);
    close->setObjectName(QStringLiteral("debugClose"));
    close->setAutoRaise(true);
    close->setIcon(framework::kitIcon(QStringLiteral("close"), theme.scheme.onSurfaceVariant, 20));
    connect(close, &QToolButton::clicked, this,
            [this] { framework::CommonAlertDialog::popDialog(window()); });
    row->addWidget(close);
    return header;
}

QWidget* DebugInfoDialogView::tabContent(int index) const {
    if (index < 0 || index >= _pages.size() || !_built.contains(index)) return nullptr;
    QLayoutItem* item = _pages.at(index)->layout()->itemAt(0);
    return item ? item->widget() : nullptr;
}

DebugCardList* DebugInfoDialogView::listOf(int index) const {
    return index >= 0 && index < _lists.size() ? _lists.at(index) : nullptr;
}

void DebugInfoDialogView::markDirty(std::initializer_list<int> tabs) {
    for (int tab : tabs) _dirty.insert(tab);
    if (_dirty.contains(_tabController->currentIndex()) && !_rebuildTimer->isActive())
        _rebuildTimer->start();
}

void DebugInfoDialogView::flushRebuilds() {
    _rebuildTimer->stop();
    const int current = _tabController->currentIndex();
    if (_dirty.contains(current)) buildTab(current);
}

void DebugInfoDialogView::buildTab(int index) {
    _dirty.remove(index);
    QWidget* page = _pages.at(index);
    switch (index) {
        case systemPrompt:
            _buildSystemPromptTab(page);
            break;
        case userInputs:
        case assistantReplies:
        case fullMessages:
            buildMessageList(index, page);
            break;
        case toolsParams:
            _buildToolsParamsTab(page);
            break;
        case toolCalls:
            _buildToolCallsTab(page);
            break;
        case harnessInstall:
            if (!_built.contains(index)) _buildHarnessInstallTab(page);
            break;
        case agentSwitching:
            _buildAgentSwitchingTab(page);
            break;
        case skills:
            if (!_built.contains(index)) _buildSkillsTab(page);
            break;
        case resourceObservability:
            if (!_built.contains(index)) _buildResourceObservabilityTab(page);
            break;
        default:
            break;
    }
    _built.insert(index);
}

void DebugInfoDialogView::_buildSystemPromptTab(QWidget* page) {
    const framework::ThemeTokens& theme = dialogTheme();
    const framework::ColorScheme& scheme = theme.scheme;
    if (!_agentStore) {
        replaceContent(
            page,
            dialogNotice(QStringLiteral("info_outline"), 48,
                         QStringLiteral("AgentExecutionStore 不可用"),
                         QStringLiteral("当前没有活动的沙箱，无法显示 Agent 相关信息"), page));
        return;
    }
    auto* scroll = new QScrollArea(page);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* body = new QWidget(scroll);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(16);

    const std::optional<VelmicAgent>& agent = _agentStore->selectedBuiltinAgent();
    QList<QWidget*> agentRows{
        buildDebugKeyValueRow(scheme, QStringLiteral("智能体 ID"),
                              agent ? agent->id : QStringLiteral("无")),
        buildDebugKeyValueRow(scheme, QStringLiteral("智能体名称"),
                              agent ? agent->name : QStringLiteral("无")),
        buildDebugKeyValueRow(scheme, QStringLiteral("可用工具数"),
                              QString::number(agent ? agent->tools.size() : 0)),
        buildDebugKeyValueRow(scheme, QStringLiteral("工具列表"),
                              agent
                                  ? QStringList(agent->tools.mid(0, 20)).join(QStringLiteral(", "))
                                  : QStringLiteral("无"))};
    if (agent && agent->tools.size() > 20)
        agentRows.append(buildDebugKeyValueRow(scheme, QString(),
                                               QStringLiteral("... 还有 ") +
                                                   QString::number(agent->tools.size() - 20) +
                                                   QStringLiteral(" 个工具")));
    column->addWidget(buildDebugInfoCard(theme, agentRows, QStringLiteral("smart_toy"),
                                         QStringLiteral("当前智能体"), body));

    const std::optional<VelmicScenario>& scenario = _agentStore->selectedScenario();
    const QString none = QStringLiteral("无");
    column->addWidget(buildDebugInfoCard(
        theme,
        {buildDebugKeyValueRow(scheme, QStringLiteral("场景 ID"), scenario ? scenario->id : none),
         buildDebugKeyValueRow(scheme, QStringLiteral("场景名称"),
                               scenario ? scenario->name : none),
         buildDebugKeyValueRow(scheme, QStringLiteral("场景版本"),
                               scenario ? scenario->version : none),
         buildDebugKeyValueRow(scheme, QStringLiteral("输出格式"),
                               scenario ? formatName(scenario->outputContract) : none)},
        QStringLiteral("grid_view"), QStringLiteral("当前场景"), body));

    std::optional<Model> model;
    if (_services.providerStore) model = _services.providerStore->currentModel();
    column->addWidget(buildDebugInfoCard(
        theme,
        {buildDebugKeyValueRow(scheme, QStringLiteral("服务商"),
                               model ? model->providerID : QStringLiteral("volcengine")),
         buildDebugKeyValueRow(scheme, QStringLiteral("模型 ID"),
                               model ? model->id : QStringLiteral("default")),
         buildDebugKeyValueRow(scheme, QStringLiteral("模型名称"),
                               model ? model->name : QStringLiteral("未知"))},
        QStringLiteral("speed"), QStringLiteral("当前模型"), body));

    const QString prompt = _agentStore->effectiveSystemPrompt();
    column->addWidget(buildDebugExpandableCard(
        theme, prompt.isEmpty() ? QStringLiteral("(无系统提示词)") : prompt,
        QStringLiteral("description"),
        QStringLiteral("系统提示词 (") + QString::number(prompt.size()) + QStringLiteral(" 字符)"),
        body));
    const QString extension = _agentStore->systemPromptExtension();
    if (!extension.isEmpty())
        column->addWidget(buildDebugExpandableCard(theme, extension, QStringLiteral("add"),
                                                   QStringLiteral("提示词扩展 (") +
                                                       QString::number(extension.size()) +
                                                       QStringLiteral(" 字符)"),
                                                   body));
    column->addStretch(1);
    scroll->setWidget(body);
    replaceContent(page, scroll);
}

void DebugInfoDialogView::buildMessageList(int index, QWidget* page) {
    const framework::ThemeTokens& theme = dialogTheme();
    const QList<ChatMessage>& messages = _messageStore->messages();
    QList<int> rows;
    const QString role = index == userInputs         ? QStringLiteral("user")
                         : index == assistantReplies ? QStringLiteral("assistant")
                                                     : QString();
    for (int i = 0; i < messages.size(); ++i)
        if (role.isEmpty() || messages.at(i).role == role) rows.append(i);
    if (rows.isEmpty()) {
        _lists[index] = nullptr;
        const QString empty = index == userInputs         ? QStringLiteral("暂无用户输入")
                              : index == assistantReplies ? QStringLiteral("暂无助手回复")
                                                          : QStringLiteral("暂无消息记录");
        replaceContent(page, buildDebugEmptyState(theme, empty, page));
        return;
    }
    if (!_lists.at(index)) {
        _lists[index] = new DebugCardList(page);
        replaceContent(page, _lists.at(index));
    }
    QPointer<MessageStore> store = _messageStore;
    const bool full = index == fullMessages;
    const bool reasoning = index == assistantReplies;
    _lists.at(index)->setRows(
        {int(rows.size()),
         [store, rows](int row) {
             return store ? store->messages().at(rows.at(row)).id : QString();
         },
         [store, rows](int row) {
             return store ? messageRevision(store->messages().at(rows.at(row))) : QString();
         },
         [store, rows, full, reasoning](int row, QWidget* parent) -> QWidget* {
             const framework::ColorScheme& scheme = dialogTheme().scheme;
             const ChatMessage& message = store->messages().at(rows.at(row));
             return full ? buildDebugFullMessageCard(scheme, message, row + 1, parent)
                         : buildDebugMessageCard(scheme, row + 1, message, reasoning, parent);
         }});
}

void DebugInfoDialogView::_buildToolsParamsTab(QWidget* page) {
    const QList<SentToolsRecord>& sent = _messageStore->chatStore().sentToolsHistory();
    if (sent.isEmpty()) {
        _lists[toolsParams] = nullptr;
        replaceContent(
            page, buildDebugEmptyState(dialogTheme(), QStringLiteral("暂无 Tools 参数记录"), page));
        return;
    }
    if (!_lists.at(toolsParams)) {
        _lists[toolsParams] = new DebugCardList(page);
        replaceContent(page, _lists.at(toolsParams));
    }
    QPointer<MessageStore> store = _messageStore;
    const int count = int(sent.size());
    // Newest first; the newest is number 1.
    _lists.at(toolsParams)
        ->setRows({count,
                   [store, count](int row) {
                       return store->chatStore().sentToolsHistory().at(count - 1 - row).id +
                              QString::number(count - 1 - row);
                   },
                   [](int) { return QString(); },
                   [store, count](int row, QWidget* parent) -> QWidget* {
                       return buildDebugSentToolsCard(
                           dialogTheme().scheme,
                           store->chatStore().sentToolsHistory().at(count - 1 - row), row + 1,
                           parent);
                   }});
}

void DebugInfoDialogView::_buildToolCallsTab(QWidget* page) {
    const ChatStore& chat = _messageStore->chatStore();
    if (chat.toolCallHistory().isEmpty() && chat.toolExecutionHistory().isEmpty()) {
        _lists[toolCalls] = nullptr;
        replaceContent(
            page, buildDebugEmptyState(dialogTheme(), QStringLiteral("暂无函数调用记录"), page));
        return;
    }
    if (!_lists.at(toolCalls)) {
        _lists[toolCalls] = new DebugCardList(page);
        replaceContent(page, _lists.at(toolCalls));
    }
    QPointer<MessageStore> store = _messageStore;
    const int count = int(chat.toolCallHistory().size());
    int succeeded = 0;
    for (const ToolCallRecord& record : chat.toolCallHistory()) succeeded += record.isSuccess;
    const QString stats = QStringLiteral("%1/%2").arg(count).arg(succeeded);
    _lists.at(toolCalls)->setRows(
        {count + 2,
         [count](int row) {
             return row == 0   ? QStringLiteral("stats")
                    : row == 1 ? QStringLiteral("heading")
                               : QStringLiteral("call%1").arg(count - 1 - (row - 2));
         },
         [stats](int row) { return row == 0 ? stats : QString(); },
         [store, count, succeeded](int row, QWidget* parent) -> QWidget* {
             const framework::ThemeTokens& theme = dialogTheme();
             if (row == 0)
                 return buildDebugInfoCard(
                     theme,
                     {buildDebugKeyValueRow(theme.scheme, QStringLiteral("总调用次数"),
                                            QString::number(count)),
                      buildDebugKeyValueRow(theme.scheme, QStringLiteral("成功"),
                                            QString::number(succeeded)),
                      buildDebugKeyValueRow(theme.scheme, QStringLiteral("失败"),
                                            QString::number(count - succeeded))},
                     QStringLiteral("bar_chart"), QStringLiteral("调用统计"), parent);
             if (row == 1)
                 return dialogText(QStringLiteral("调用记录"), 14, theme.scheme.onSurface, parent,
                                   true);
             return buildDebugToolCallRecordCard(
                 theme, store->chatStore().toolCallHistory().at(count - 1 - (row - 2)), parent);
         }});
}

void DebugInfoDialogView::_buildHarnessInstallTab(QWidget* page) {
    replaceContent(
        page, new HarnessInstallPanel(_services.harnessSource.get(), _services.registry, page));
}

void DebugInfoDialogView::_buildAgentSwitchingTab(QWidget* page) {
    if (!_agentStore) {
        replaceContent(
            page,
            buildDebugEmptyState(
                dialogTheme(), QStringLiteral("AgentExecutionStore 不可用，无法切换智能体"), page));
        return;
    }
    QList<VelmicAgent> agents = _agentStore->agentRegistry()->getAllAgents();
    std::sort(agents.begin(), agents.end(),
              [](const VelmicAgent& a, const VelmicAgent& b) { return a.name < b.name; });
    if (!_lists.at(agentSwitching)) {
        _lists[agentSwitching] = new DebugCardList(page);
        replaceContent(page, _lists.at(agentSwitching));
    }
    const std::optional<VelmicAgent> selected = _agentStore->selectedBuiltinAgent();
    const QString selectedId = selected ? selected->id : QString();
    QPointer<DebugInfoDialogView> self = this;
    _lists.at(agentSwitching)
        ->setRows(
            {int(agents.size()) + 2,
             [agents](int row) {
                 return row == 0   ? QStringLiteral("current")
                        : row == 1 ? QStringLiteral("heading")
                                   : QStringLiteral("agent:") + agents.at(row - 2).id;
             },
             [selectedId, agents](int row) {
                 return row == 1 ? QString::number(agents.size()) : selectedId;
             },
             [agents, selected, selectedId, self](int row, QWidget* parent) -> QWidget* {
                 const framework::ThemeTokens& theme = dialogTheme();
                 const framework::ColorScheme& scheme = theme.scheme;
                 if (row == 0) {
                     auto* card = new QWidget(parent);
                     card->setObjectName(QStringLiteral("currentAgentCard"));
                     card->setAttribute(Qt::WA_StyledBackground);
                     card->setStyleSheet(
                         QStringLiteral("#currentAgentCard { background: %1; border: 1px solid %2; "
                                        "border-radius: 12px; }")
                             .arg(scheme.primaryContainer.name(QColor::HexArgb),
                                  scheme.primary.name(QColor::HexArgb)));
                     auto* column = new QVBoxLayout(card);
                     column->setContentsMargins(16, 12, 16, 12);
                     column->addWidget(dialogText(QStringLiteral("当前智能体"), 12,
                                                  scheme.onSurfaceVariant, card));
                     QLabel* name = dialogText(selected ? selected->name : QStringLiteral("未选择"),
                                               18, scheme.onSurface, card, true);
                     name->setObjectName(QStringLiteral("currentAgentName"));
                     column->addWidget(name);
                     if (selected) {
                         QLabel* description =
                             dialogText(selected->description, 12, scheme.onSurfaceVariant, card);
                         description->setMaximumHeight(
                             QFontMetrics(description->font()).lineSpacing() * 3 + 4);
                         column->addWidget(description);
                     }
                     return card;
                 }
                 if (row == 1)
                     return dialogText(QStringLiteral("可切换智能体 (") +
                                           QString::number(agents.size()) + QStringLiteral(")"),
                                       14, scheme.onSurface, parent, true);
                 const VelmicAgent& agent = agents.at(row - 2);
                 const bool isSelected = agent.id == selectedId;
                 auto* button = new QPushButton(parent);
                 button->setObjectName(QStringLiteral("agentRow"));
                 button->setProperty("agentId", agent.id);
                 button->setFlat(true);
                 button->setEnabled(!isSelected);
                 button->setMinimumHeight(52);
                 auto* line = new QHBoxLayout(button);
                 line->setContentsMargins(8, 6, 8, 6);
                 auto* avatar = new QLabel(button);
                 avatar->setFixedSize(32, 32);
                 avatar->setAlignment(Qt::AlignCenter);
                 avatar->setPixmap(framework::kitIconPixmap(
                     isSelected ? QStringLiteral("check") : QStringLiteral("smart_toy"),
                     isSelected ? scheme.primary : scheme.onSurfaceVariant, 18,
                     avatar->devicePixelRatioF()));
                 avatar->setStyleSheet(
                     QStringLiteral("background: %1; border-radius: 16px;")
                         .arg((isSelected ? scheme.primaryContainer : scheme.surface)
                                  .name(QColor::HexArgb)));
                 line->addWidget(avatar);
                 auto* texts = new QVBoxLayout;
                 texts->setSpacing(0);
                 QLabel* title =
                     dialogText(agent.name, 13, isSelected ? scheme.primary : scheme.onSurface,
                                button, isSelected);
                 title->setWordWrap(false);
                 texts->addWidget(title);
                 if (!agent.description.isEmpty()) {
                     QLabel* subtitle =
                         dialogText(QFontMetrics(title->font())
                                        .elidedText(agent.description, Qt::ElideRight, 600),
                                    11, scheme.onSurfaceVariant, button);
                     subtitle->setWordWrap(false);
                     texts->addWidget(subtitle);
                 }
                 line->addLayout(texts, 1);
                 if (!agent.keywords.isEmpty()) {
                     QLabel* keywords = dialogText(
                         QStringList(agent.keywords.mid(0, 3)).join(QStringLiteral(", ")), 11,
                         scheme.onSurfaceVariant, button);
                     keywords->setWordWrap(false);
                     keywords->setFixedWidth(120);
                     keywords->setText(QFontMetrics(keywords->font())
                                           .elidedText(keywords->text(), Qt::ElideRight, 120));
                     line->addWidget(keywords);
                 }
                 if (!isSelected)
                     QObject::connect(button, &QPushButton::clicked, button, [self, agent] {
                         if (self) self->selectAgent(agent);
                     });
                 return button;
             }});
}

void DebugInfoDialogView::selectAgent(const VelmicAgent& agent) {
    if (!_agentStore) return;
    _agentStore->selectBuiltinAgent(agent.id);
    showSnackBar(QStringLiteral("已切换到: ") + agent.name);
}

void DebugInfoDialogView::showSnackBar(const QString& text) {
    auto* bar = new QLabel(text, this);
    bar->setObjectName(QStringLiteral("debugSnackBar"));
    bar->setTextFormat(Qt::PlainText);
    bar->setStyleSheet(
        QStringLiteral("QLabel { background: #E6323232; color: white; "
                       "border-radius: 8px; padding: 10px 16px; }"));
    bar->adjustSize();
    bar->move((width() - bar->width()) / 2, height() - bar->height() - 24);
    bar->show();
    bar->raise();
    QTimer::singleShot(1000, bar, &QObject::deleteLater);
}

void DebugInfoDialogView::_buildSkillsTab(QWidget* page) {
    QPointer<DebugInfoDialogView> self = this;
    SkillTestServices test{_services.registryStore, _services.routineExecutor};
    auto onTest = [self, test](const QString& skillName) {
        if (self) SkillTestPanel::show(self, skillName, test);
    };
    const bool preloaded = _services.registry && _services.registry->isPreloaded();
    if (!preloaded && !_services.registryStore) {
        replaceContent(page, dialogNotice(QStringLiteral("auto_awesome"), 36,
                                          QStringLiteral("技能系统尚未初始化"),
                                          QStringLiteral("请在登录后重新打开调试面板"), page));
        return;
    }
    replaceContent(page, buildSkillDebugPanels(_services.registry, _services.registryStore, _scope,
                                               onTest, page));
}

void DebugInfoDialogView::_buildResourceObservabilityTab(QWidget* page) {
    if (!_services.observabilityStore) {
        replaceContent(
            page, buildDebugEmptyState(dialogTheme(),
                                       QStringLiteral("ResourceObservabilityStore 未注册"), page));
        return;
    }
    replaceContent(
        page, new ResourceObservabilityView(dialogTheme(), *_services.observabilityStore, page));
}

DebugTurnData DebugInfoDialogView::_gatherCurrentTurnData() const {
    DebugTurnData data;
    data.timestamp = QDateTime::currentDateTime();
    if (_agentStore) {
        data.agent = _agentStore->selectedBuiltinAgent();
        data.scenario = _agentStore->selectedScenario();
        data.systemPrompt = _agentStore->effectiveSystemPrompt();
        data.extension = _agentStore->systemPromptExtension();
    }
    if (_services.providerStore) data.model = _services.providerStore->currentModel();
    if (_messageStore) {
        data.messages = _messageStore->messages();
        data.toolCalls = _messageStore->chatStore().toolCallHistory();
        data.toolsSent = _messageStore->chatStore().sentToolsHistory();
    }
    return data;
}

void DebugInfoDialogView::_copyCurrentTurnMessages() {
    framework::bindTo(
        this, runOnWorker(EncodeTurnData{_gatherCurrentTurnData()}),
        [this](std::pair<QString, QString> encoded) {
            if (!encoded.second.isEmpty()) {
                framework::Application::toast(QStringLiteral("复制失败: ") + encoded.second);
            } else {
                QGuiApplication::clipboard()->setText(encoded.first);
                framework::Application::toast(QStringLiteral("已复制当前话轮消息 (") +
                                              QString::number(encoded.first.size()) +
                                              QStringLiteral(" 字符)"));
            }
            Q_EMIT copyFinished();
        },
        QStringLiteral("Debug copy"));
}

ModalDebugInfoDialog::ModalDebugInfoDialog(std::function<DebugInfoServices()> services)
    : _services(std::move(services)) {}

void ModalDebugInfoDialog::showDebugDialog(QWidget* context,
                                           AgentExecutionStore* agentExecutionStore,
                                           MessageStore& messageStore, DebugSkillScope scope) {
    auto* view = new DebugInfoDialogView(agentExecutionStore, messageStore, scope,
                                         _services ? _services() : DebugInfoServices{});
    const QWidget* window = context ? context->window() : nullptr;
    const QSize size = window ? window->size() : QSize(1280, 800);
    view->setFixedSize(qRound(size.width() * 0.85), qRound(size.height() * 0.85));
    openDebugModal(view, context);
}

}  // namespace velmora
