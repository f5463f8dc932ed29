#include "velmora/widgets/input/smart_input_area.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QScrollArea>
#include <QVBoxLayout>
#include <exception>

#include "framework/config/application.h"
#include "framework/platform/owner_bound.h"
#include "velmora/core/provider/manager/provider_manager.h"
#include "velmora/stores/agent_execution_store.h"
#include "velmora/stores/execution_store.h"
#include "velmora/stores/message_store.h"
#include "velmora/stores/provider_store.h"
#include "velmora/stores/resource_registry_store.h"
#include "velmora/stores/workspace_store.h"
#include "velmora/widgets/common/chat_widget_kit.h"
#include "velmora/widgets/common/widgets_logging.h"
#include "velmora/widgets/input/composer_triggers.h"
#include "velmora/widgets/input/model_selector_dialog.h"
#include "velmora/widgets/input/model_selector_rules.h"
#include "velmora/widgets/input/smart_input_field.h"
#include "velmora/widgets/input/widgets/agent_selector_chip.h"
#include "velmora/widgets/input/widgets/agent_selector_sheet.h"
#include "velmora/widgets/input/widgets/composer_popup_list.h"
#include "velmora/widgets/input/widgets/context_pills_bar.h"
#include "velmora/widgets/input/widgets/model_selector_chip.h"
#include "velmora/widgets/input/widgets/send_button.h"
#include "velmora/widgets/input/widgets/token_count_widget.h"

namespace velmora {

namespace {

// The failure of a send as text, or none; touches nothing but the task.
QCoro::Task<std::optional<QString>> composerSendOutcome(QCoro::Task<> send) {
    try {
        co_await std::move(send);
    } catch (const std::exception& e) {
        co_return QString::fromUtf8(e.what());
    } catch (...) {
        co_return QStringLiteral("unknown error");
    }
    co_return std::nullopt;
}

std::shared_ptr<ProviderManager> providerManagerOf(const MessageStore& store) {
    return store.locator().getIfRegistered<ProviderManager>();
}

}  // namespace

SmartInputArea::SmartInputArea(Inputs inputs, QWidget* parent)
    : QWidget(parent), _inputs(std::move(inputs)) {
    setObjectName(QStringLiteral("smartInputArea"));
    const framework::ColorScheme& scheme = chatScheme();
    _agentStore = _inputs.agentStore;
    _providerStore = _inputs.providerStore;

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 8, 12, 8);
    column->setSpacing(6);
    _pillsBar = new ContextPillsBar([this](int index) { _removePill(index); }, this);
    _pillsBar->hide();
    column->addWidget(_pillsBar);
    if (QWidget* accessory = _inputs.inputAccessory) {
        accessory->setObjectName(QStringLiteral("smart-input-accessory"));
        if (_inputs.inputAccessoryScrollable) {
            auto* strip = new QScrollArea(this);
            strip->setObjectName(QStringLiteral("smartInputAccessoryStrip"));
            strip->setFrameShape(QFrame::NoFrame);
            strip->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            strip->setWidgetResizable(false);
            strip->setWidget(accessory);
            strip->setFixedHeight(accessory->sizeHint().height());
            column->addWidget(strip);
        } else {
            column->addWidget(accessory, 0, Qt::AlignLeft);
        }
    }

    auto* frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("smartInputFrame"));
    frame->setStyleSheet(QStringLiteral("#smartInputFrame{background:%1;border:1px solid %2;"
                                        "border-radius:14px;}")
                             .arg(cssColor(scheme.surface), cssColor(scheme.outlineVariant)));
    auto* inner = new QVBoxLayout(frame);
    inner->setContentsMargins(10, 8, 10, 8);
    inner->setSpacing(6);
    _field = new SmartInputField(frame);
    _field->setStyleSheet(QStringLiteral("background:transparent;"));
    inner->addWidget(_field);

    auto* toolbar = new QHBoxLayout();
    toolbar->setSpacing(8);
    _agentChip = new AgentSelectorChip(_agentStore, false, frame);
    toolbar->addWidget(_agentChip);
    toolbar->addStretch(1);
    _meterBox = new QWidget(frame);
    auto* meterRow = new QHBoxLayout(_meterBox);
    meterRow->setContentsMargins(0, 0, 0, 0);
    _meter = new TokenCountWidget(*_inputs.messageStore, *_providerStore, _meterBox);
    meterRow->addWidget(_meter);
    toolbar->addWidget(_meterBox);
    _modelChip = new ModelSelectorChip(frame);
    toolbar->addWidget(_modelChip);
    _sendButton = new SendButton(frame);
    toolbar->addWidget(_sendButton);
    inner->addLayout(toolbar);
    column->addWidget(frame);

    _field->installEventFilter(this);
    connect(_field, &QPlainTextEdit::textChanged, this, &SmartInputArea::_onTextChanged);
    connect(_field, &QPlainTextEdit::cursorPositionChanged, this, &SmartInputArea::_onTextChanged);
    connect(_field, &SmartInputField::enterPressed, this, [this] {
        if (!_inputs.messageStore->isTyping()) _sendMessage();
    });
    connect(_sendButton, &SendButton::sendRequested, this, &SmartInputArea::_sendMessage);
    connect(_sendButton, &SendButton::stopRequested, this, [this] {
        std::shared_ptr<MessageStore> store = _inputs.messageStore;
        framework::bindTo(
            this, store->stopGeneration(), [] {}, QStringLiteral("Stop generation"));
    });
    connect(_agentChip, &QAbstractButton::clicked, this, [this] {
        framework::bindTo(
            this, _showAgentSheet(), [] {}, QStringLiteral("Agent sheet"));
    });
    connect(_modelChip, &QToolButton::clicked, this, [this] {
        framework::bindTo(
            this, _showModelSelector(), [] {}, QStringLiteral("Model selector"));
    });
    connect(&_inputs.messageStore->executionStore(), &ExecutionStore::isTypingChanged, this,
            &SmartInputArea::_updateTyping);
    connect(_providerStore.get(), &ProviderStore::providersChanged, this,
            &SmartInputArea::_updateToolbar);
    connect(_providerStore.get(), &ProviderStore::modelsChanged, this,
            &SmartInputArea::_updateToolbar);

    _initializeDefaultModel();
    setAgentStore(_agentStore);
    _updateTyping();
    _updateToolbar();
}

SmartInputArea::~SmartInputArea() {
    // The lists live in the window, not in the composer.
    delete _skillList.data();
    delete _fileList.data();
    delete _commandList.data();
}

void SmartInputArea::setAgentStore(std::shared_ptr<AgentExecutionStore> store) {
    if (_agentStore) disconnect(_agentStore.get(), nullptr, this, nullptr);
    _agentStore = std::move(store);
    _agentChip->setStore(_agentStore);
    if (_agentStore)
        connect(_agentStore.get(), &AgentExecutionStore::agentsChanged, this,
                &SmartInputArea::_updateToolbar);
    _updateToolbar();
}

void SmartInputArea::setOnSend(SendCallback onSend) { _inputs.onSend = std::move(onSend); }

void SmartInputArea::_initializeDefaultModel() {
    if (_providerStore->currentModel()) return;
    const std::shared_ptr<ProviderManager> manager = providerManagerOf(*_inputs.messageStore);
    if (!manager) return;
    const QList<Model> models = selectableModels(*manager, *_providerStore);
    if (!models.isEmpty()) _providerStore->setCurrentModel(models.first());
}

void SmartInputArea::_updateToolbar() {
    _compact = width() < compactWidth;
    int agents = 0;
    if (_agentStore)
        for (const VelmicAgent& agent : _agentStore->agentRegistry()->getPrimaryAgents())
            if (!agent.hidden) ++agents;
    _agentChip->setCompact(_compact);
    _agentChip->setVisible(agents > 1);
    _meterBox->setVisible(!_compact);
    const std::shared_ptr<ProviderManager> manager = providerManagerOf(*_inputs.messageStore);
    _modelChip->setVisible(manager && !selectableModels(*manager, *_providerStore).isEmpty());
}

void SmartInputArea::_updateTyping() { _sendButton->setTyping(_inputs.messageStore->isTyping()); }

void SmartInputArea::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if ((width() < compactWidth) != _compact) _updateToolbar();
    placeOverlays();
}

void SmartInputArea::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    _updateToolbar();
}

void SmartInputArea::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    hideOverlays();
}

bool SmartInputArea::eventFilter(QObject* watched, QEvent* event) {
    if (watched == _field && event->type() == QEvent::KeyPress &&
        _handleListKey(*static_cast<QKeyEvent*>(event)))
        return true;
    if (watched == _overlayHost &&
        (event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest))
        placeOverlays();
    return QWidget::eventFilter(watched, event);
}

ComposerPopupList* SmartInputArea::openList() const {
    for (ComposerPopupList* list : {static_cast<ComposerPopupList*>(_skillList.data()),
                                    static_cast<ComposerPopupList*>(_fileList.data()),
                                    static_cast<ComposerPopupList*>(_commandList.data())})
        if (list && list->isVisible() && list->rowCount() > 0) return list;
    return nullptr;
}

bool SmartInputArea::_handleListKey(const QKeyEvent& key) {
    ComposerPopupList* list = openList();
    if (!list) return false;
    const Qt::KeyboardModifiers modifiers = key.modifiers() & ~Qt::KeypadModifier;
    switch (key.key()) {
        case Qt::Key_Down:
        case Qt::Key_Up:
            if (modifiers != Qt::NoModifier) return false;
            list->moveCurrent(key.key() == Qt::Key_Down ? 1 : -1);
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (modifiers != Qt::NoModifier) return false;
            // A held Enter chooses once; its repeats would send what the choice left.
            if (!key.isAutoRepeat()) list->chooseCurrent();
            return true;
        case Qt::Key_Escape:
            hideOverlays();
            return true;
        default:
            return false;
    }
}

void SmartInputArea::ensureOverlays() {
    QWidget* host = window();
    if (_overlayHost == host && _skillList) return;
    delete _skillList.data();
    delete _fileList.data();
    delete _commandList.data();
    if (_overlayHost) _overlayHost->removeEventFilter(this);
    _overlayHost = host;
    host->installEventFilter(this);
    _skillList = new SkillMentionOverlay([this](const SkillInfo& s) { _selectSkill(s); }, host);
    _fileList = new MentionFileOverlay([this](const WorkspaceFile& f) { _selectMention(f); }, host);
    _commandList =
        new CommandPaletteOverlay([this](const QString& name) { _selectCommand(name); }, host);
}

void SmartInputArea::placeOverlays() {
    for (ComposerPopupList* list : {static_cast<ComposerPopupList*>(_skillList.data()),
                                    static_cast<ComposerPopupList*>(_fileList.data()),
                                    static_cast<ComposerPopupList*>(_commandList.data())})
        if (list && list->isVisible()) list->placeAbove(_field);
}

void SmartInputArea::hideOverlays() {
    if (_skillList) _skillList->setSkills({});
    if (_fileList) _fileList->setFiles({});
    if (_commandList) _commandList->setCommands({});
}

void SmartInputArea::_onTextChanged() {
    ensureOverlays();
    const QString text = _field->toPlainText();
    const QString trigger = composerTriggerText(text, _field->caret());
    if (const std::optional<QString> query = skillMentionQuery(trigger)) {
        _fileQuery.reset();
        _filterSkills(*query);
        _fileList->setFiles({});
        _commandList->setCommands({});
        return;
    }
    _skillList->setSkills({});
    if (const std::optional<QString> query = fileMentionQuery(trigger)) {
        const bool opening = !_fileQuery;
        _fileQuery = *query;
        _filterMentionFiles(*query);
        if (opening) _rescanWorkspace();
        _commandList->setCommands({});
        return;
    }
    _fileQuery.reset();
    _fileList->setFiles({});
    // The plug-in command look-up has no source in this system: the built-in commands alone.
    const std::optional<QList<SlashCmd>> commands =
        slashCommandMatches(text, builtinSlashCommands());
    _commandList->setCommands(commands.value_or(QList<SlashCmd>()));
    placeOverlays();
}

void SmartInputArea::_filterSkills(const QString& query) {
    QList<SkillInfo> shown;
    try {
        framework::ServiceLocator& locator = _inputs.messageStore->locator();
        if (locator.isRegistered<ResourceRegistryStore>()) {
            const QList<SkillInfo> skills = locator.get<ResourceRegistryStore>()->activeSkills();
            QList<QString> names;
            for (const SkillInfo& skill : skills) names.append(skill.name);
            for (const int i : firstNameMatches(names, query)) shown.append(skills[i]);
        }
    } catch (const std::exception& e) {
        qCWarning(lcVelmoraWidgets) << "Composer: skills unavailable (non-fatal):" << e.what();
        shown.clear();
    }
    _skillList->setSkills(shown);
    placeOverlays();
}

void SmartInputArea::_filterMentionFiles(const QString& query) {
    QList<WorkspaceFile> shown;
    try {
        framework::ServiceLocator& locator = _inputs.messageStore->locator();
        if (locator.isRegistered<WorkspaceStore>()) {
            const QList<WorkspaceFile> files =
                locator.get<WorkspaceStore>()->filesInCurrentDirectory();
            QList<QString> names;
            for (const WorkspaceFile& file : files) names.append(file.name);
            for (const int i : firstNameMatches(names, query)) shown.append(files[i]);
        }
    } catch (const std::exception& e) {
        qCWarning(lcVelmoraWidgets)
            << "Composer: workspace files unavailable (non-fatal):" << e.what();
        shown.clear();
    }
    _fileList->setFiles(shown);
    placeOverlays();
}

void SmartInputArea::_rescanWorkspace() {
    framework::ServiceLocator& locator = _inputs.messageStore->locator();
    if (!locator.isRegistered<WorkspaceStore>()) return;
    const std::shared_ptr<WorkspaceStore> workspace = locator.get<WorkspaceStore>();
    if (_watchedWorkspace != workspace.get()) {
        if (_watchedWorkspace) disconnect(_watchedWorkspace, nullptr, this, nullptr);
        _watchedWorkspace = workspace.get();
        // A mention still being typed shows the files the scan found.
        connect(workspace.get(), &WorkspaceStore::currentViewChanged, this, [this] {
            if (_fileQuery) _filterMentionFiles(*_fileQuery);
        });
    }
    framework::bindTo(
        this, workspace->refresh(), [] {}, QStringLiteral("Composer: workspace rescan"));
}

void SmartInputArea::_selectSkill(const SkillInfo& skill) {
    if (const std::optional<ComposerEdit> edit =
            removeMention(_field->toPlainText(), _field->caret(), MentionKind::skill))
        _field->setTextAndCaret(edit->text, edit->caret);
    _pills.append({skill.name, QStringLiteral("skill")});
    _pillsBar->setPills(_pills);
    _skillList->setSkills({});
    _field->setFocus();
}

void SmartInputArea::_selectMention(const WorkspaceFile& file) {
    if (const std::optional<ComposerEdit> edit =
            removeMention(_field->toPlainText(), _field->caret(), MentionKind::file))
        _field->setTextAndCaret(edit->text, edit->caret);
    _pills.append({file.name, QStringLiteral("file")});
    _pillsBar->setPills(_pills);
    _fileList->setFiles({});
    _field->setFocus();
}

void SmartInputArea::_selectCommand(const QString& name) {
    const QString text = QLatin1Char('/') + name + QLatin1Char(' ');
    _field->setTextAndCaret(text, int(text.size()));
    _commandList->setCommands({});
    _field->setFocus();
}

void SmartInputArea::_removePill(int index) {
    if (index < 0 || index >= _pills.size()) return;
    _pills.removeAt(index);
    _pillsBar->setPills(_pills);
}

void SmartInputArea::_sendMessage() {
    if (_inputs.messageStore->isTyping()) return;
    const QString text = _field->toPlainText().trimmed();
    if (text.isEmpty() || !_inputs.onSend) return;
    QCoro::Task<> send = _inputs.onSend(text);
    _field->clear();
    if (!_pills.isEmpty()) {
        _pills.clear();
        _pillsBar->setPills(_pills);
    }
    framework::bindTo(
        this, composerSendOutcome(std::move(send)),
        [this, text](std::optional<QString> failure) {
            if (!failure) return;
            qCWarning(lcVelmoraWidgets) << "Composer: send failed:" << *failure;
            if (_field->toPlainText().isEmpty()) _field->setTextAndCaret(text, int(text.size()));
            framework::Application::toast(*failure);
        },
        QStringLiteral("Composer send"));
}

QCoro::Task<> SmartInputArea::_showModelSelector() {
    const std::shared_ptr<ProviderManager> manager = providerManagerOf(*_inputs.messageStore);
    const QList<Model> models =
        manager ? selectableModels(*manager, *_providerStore) : QList<Model>();
    if (models.isEmpty()) {
        co_await showNoAPIKeyDialog(this);
        co_return;
    }
    std::optional<QString> currentId;
    if (const std::optional<Model>& current = _providerStore->currentModel())
        currentId = current->id;
    std::shared_ptr<ProviderStore> providers = _providerStore;
    auto chosen = ModelSelectorDialog::show(this, models, currentId);
    const std::optional<QString> id = co_await chosen;
    if (!id) co_return;
    for (const Model& model : models)
        if (model.id == *id) {
            providers->setCurrentModel(model);
            break;
        }
}

QCoro::Task<> SmartInputArea::_showAgentSheet() {
    auto sheet = showAgentSelectorSheet(this, _agentStore, _inputs.harnessStore.get());
    co_await sheet;
}

}  // namespace velmora
