#include "client/features/creative/research_creative_workbench_page.h"

#include <QButtonGroup>
#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedLayout>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTextCursor>
#include <QTextDocument>
#include <QToolButton>
#include <QVBoxLayout>
#include <exception>

#include "agent_benches/creative/preview/creative_workflow_card_adapter.h"
#include "agent_benches/creative/shell/creative_bench_workspace_shell.h"
#include "chat/widgets/scenario_card_view/scenario_card_view.h"
#include "client/features/creative/creative_bench_logging.h"
#include "client/features/creative/kernel/creative_workbench_controller.h"
#include "client/features/creative/kernel/research_creative_generation_runtime.h"
#include "client/features/creative/widgets/preview_device_frame.h"
#include "client/features/creative/widgets/preview_parts.h"
#include "framework/config/application.h"
#include "framework/platform/circular_spinner.h"
#include "framework/platform/fire_and_forget.h"
#include "framework/platform/kit_icon.h"
#include "framework/platform/owner_bound.h"
#include "framework/platform/task_outcome.h"
#include "framework/theme/app_theme.h"
#include "framework/widgets/dialogs.h"
#include "velmora/core/scenario/runtime/scenario_runtime_controller.h"
#include "velmora/core/session/session_manager.h"
#include "velmora/stores/message_store.h"
#include "velmora/widgets/chat_panel/chat_panel.h"
#include "velmora/widgets/core/core_workspace_panel.h"
#include "velmora/widgets/input/smart_input_area.h"

namespace client {

namespace {

using agent_benches::CreativeSpec;
using framework::Json;

// Awaits a step for the page: true when the page still exists afterwards, with the step's
// outcome in `out`.
template <class T>
QCoro::Task<bool> shownAfter(QObject* page, QCoro::Task<framework::TaskOutcome<T>> step,
                             framework::TaskOutcome<T>& out) {
    bool shown = false;
    auto waiting = framework::bindAwait(page, std::move(step), [&](framework::TaskOutcome<T> done) {
        out = std::move(done);
        shown = true;
    });
    co_await std::move(waiting);
    co_return shown;
}

QCoro::Task<> restoreInto(std::shared_ptr<CreativeWorkbenchController> controller,
                          std::optional<QString> draftId, Json runSnapshot) {
    const QString trimmed = draftId ? draftId->trimmed() : QString();
    if (!trimmed.isEmpty()) {
        co_await controller->openCloudDraft(trimmed);
    } else if (runSnapshot.is_object() && !runSnapshot.empty()) {
        if (!co_await controller->restoreFromRunSnapshot(std::move(runSnapshot))) co_return;
    } else if (!co_await controller->restore()) {
        co_return;
    }
    co_await controller->runCurrentPreview();
}

QCoro::Task<> openAndRun(std::shared_ptr<CreativeWorkbenchController> controller, QString draftId) {
    co_await controller->openCloudDraft(std::move(draftId));
    co_await controller->runCurrentPreview();
}

// Writes only the part of `next` that differs from `shown`, the edit's text: laying out the whole
// graph again would cost a frame on every keystroke.
void replaceChangedRange(QPlainTextEdit* edit, const QString& shown, const QString& next) {
    if (edit->document()->characterCount() - 1 != shown.size()) {
        edit->setPlainText(next);
        return;
    }
    const qsizetype shorter = std::min(shown.size(), next.size());
    qsizetype prefix = 0;
    while (prefix < shorter && shown[prefix] == next[prefix]) ++prefix;
    qsizetype suffix = 0;
    while (suffix < shorter - prefix &&
           shown[shown.size() - 1 - suffix] == next[next.size() - 1 - suffix]) {
        ++suffix;
    }
    if (prefix == shown.size() && prefix == next.size()) return;
    QTextCursor cursor(edit->document());
    cursor.setPosition(int(prefix));
    cursor.setPosition(int(shown.size() - suffix), QTextCursor::KeepAnchor);
    cursor.insertText(next.mid(prefix, next.size() - prefix - suffix));
}

// The controller outlives the page until its local save is written.
QCoro::Task<> disposeController(std::shared_ptr<CreativeWorkbenchController> controller) {
    co_await controller->dispose();
}

QLabel* workbenchLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    return label;
}

constexpr int kReviewIconSize = 18;

// An empty icon of the review icon's size: it keeps the label where the icon pushed it, so the
// progress ring can stand in the icon's place.
QIcon blankIcon() {
    QPixmap empty(kReviewIconSize, kReviewIconSize);
    empty.fill(Qt::transparent);
    return QIcon(empty);
}

// Where the button's style draws its icon: centred with the label in the contents.
QPoint iconSlotCentre(const QPushButton* button) {
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    option.icon = button->icon();
    option.iconSize = button->iconSize();
    const QRect contents =
        button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
    const int label =
        option.iconSize.width() + 4 + button->fontMetrics().horizontalAdvance(option.text);
    const int left = contents.x() + (contents.width() - label) / 2;
    return {left + option.iconSize.width() / 2, contents.center().y()};
}

QPushButton* filledButton(const QString& text, const char* icon, QWidget* parent) {
    const auto& scheme = framework::AppTheme::tokens().scheme;
    auto* button = new QPushButton(framework::kitIcon(QLatin1String(icon), scheme.onPrimary, 18),
                                   text, parent);
    button->setProperty("kitRole", "filled");
    // The focus ring takes the place of the padding, so the button keeps its size.
    button->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: %2; border: none;"
                                         " border-radius: 16px; padding: 6px 14px; }"
                                         " QPushButton:focus { border: 2px solid %5;"
                                         " padding: 4px 12px; }"
                                         " QPushButton:disabled { background: %3; color: %4; }")
                              .arg(scheme.primary.name(), scheme.onPrimary.name(),
                                   scheme.surfaceContainerHighest.name(),
                                   scheme.onSurfaceVariant.name(),
                                   framework::AppTheme::tokens().focusRing.name()));
    return button;
}

QPushButton* outlinedButton(const QString& text, const char* icon, QWidget* parent) {
    const auto& scheme = framework::AppTheme::tokens().scheme;
    auto* button =
        new QPushButton(framework::kitIcon(QLatin1String(icon), scheme.primary, 18), text, parent);
    button->setStyleSheet(
        QStringLiteral("QPushButton { color: %1; border: 1px solid %2;"
                       " border-radius: 16px; padding: 6px 14px; }"
                       " QPushButton:focus { border: 2px solid %4; padding: 5px 13px; }"
                       " QPushButton:disabled { color: %3; }")
            .arg(scheme.primary.name(), scheme.outline.name(), scheme.onSurfaceVariant.name(),
                 framework::AppTheme::tokens().focusRing.name()));
    return button;
}

QToolButton* iconButton(const char* icon, const QString& tip, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setIcon(framework::kitIcon(QLatin1String(icon),
                                       framework::AppTheme::tokens().scheme.onSurface, 20));
    button->setToolTip(tip);
    button->setAutoRaise(true);
    return button;
}

}  // namespace

ResearchCreativeWorkbenchPage::ResearchCreativeWorkbenchPage(
    ResearchCreativeWorkbenchServices services, ResearchCreativeWorkbenchInputs inputs,
    QWidget* parent)
    : QWidget(parent), _services(std::move(services)), _inputs(std::move(inputs)) {
    _tabs = new agent_benches::CreativeBenchTabController(2, this);
    _controller = std::make_shared<CreativeWorkbenchController>(
        ResearchCreativeCloudServices::over(_services.generateApi), _inputs.context,
        SharedPreferencesCreativeLocalDraftStore(_services.preferences));
    connect(_controller.get(), &CreativeWorkbenchController::changed, this,
            &ResearchCreativeWorkbenchPage::_onChanged);
    if (_inputs.generationRuntime) {
        _deliveries = connect(
            _inputs.generationRuntime, &ResearchCreativeGenerationRuntime::delivered, this,
            [this](const CreativeSpec& spec) {
                launch(_openRuntimeDelivery(spec), QStringLiteral("Opening a delivered form"));
            });
    }

    _faces = new QStackedLayout(this);
    auto* loading = new QWidget(this);
    auto* loadingColumn = new QVBoxLayout(loading);
    loadingColumn->addWidget(new framework::CircularSpinner(36, {}, loading), 0, Qt::AlignCenter);
    _faces->addWidget(loading);
    _errorFace = workbenchLabel(QString(), this);
    _errorFace->setAlignment(Qt::AlignCenter);
    _errorFace->setWordWrap(true);
    _faces->addWidget(_errorFace);
    render();
    launch(_restore(), QStringLiteral("Restoring the card workflow"));
}

ResearchCreativeWorkbenchPage::~ResearchCreativeWorkbenchPage() {
    // The controller's last signals must not reach a page that is going.
    disconnect(_controller.get(), nullptr, this, nullptr);
    disconnect(_deliveries);
    if (_inputs.markDirty) _inputs.markDirty(_controller->snapshotForRun());
    framework::fireAndForget(disposeController(_controller),
                             QStringLiteral("Releasing the card workflow"));
}

void ResearchCreativeWorkbenchPage::launch(QCoro::Task<> action, const QString& what) {
    framework::fireAndForget(std::move(action), what);
}

void ResearchCreativeWorkbenchPage::_onChanged() {
    render();
    if (_inputs.markDirty) _inputs.markDirty(_controller->snapshotForRun());
}

QString ResearchCreativeWorkbenchPage::statusLabel(qint64 status) {
    switch (status) {
        case 1:
            return QStringLiteral("已上线");
        case 2:
            return QStringLiteral("草稿");
        case 3:
            return QStringLiteral("审核中");
        default:
            return QStringLiteral("不可用");
    }
}

QString ResearchCreativeWorkbenchPage::updateTimeText(qint64 epochMs) {
    return QDateTime::fromMSecsSinceEpoch(epochMs).toLocalTime().toString(
        QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
}

CreativeSpec ResearchCreativeWorkbenchPage::_copy(const QString& title) const {
    CreativeSpec spec = _controller->editor().current();
    spec.title = title;
    return spec;
}

QString ResearchCreativeWorkbenchPage::toolsJsonSource() const {
    const agent_benches::CreativeBenchCompilation compiled = _controller->editor().compile();
    if (compiled.graph) return QString::fromStdString(compiled.graph->dump(2));
    Json issues = Json::array();
    for (const auto& issue : compiled.issues) {
        issues.push_back(Json{{"code", issue.code}, {"path", issue.path}});
    }
    const Json failure{{"error", "creative_bench.tools_json_invalid"}, {"issues", issues}};
    return QString::fromStdString(failure.dump(2));
}

void ResearchCreativeWorkbenchPage::setPreviewDevice(CreativePreviewDevice device) {
    _device = device;
    render();
}

// --- Building -------------------------------------------------------------------------------

void ResearchCreativeWorkbenchPage::buildWorkbench() {
    _shell = new agent_benches::CreativeBenchWorkspaceShell(this);
    _faces->addWidget(_shell);

    auto* devices = new QWidget(_shell);
    auto* deviceRow = new QHBoxLayout(devices);
    deviceRow->setContentsMargins(0, 0, 0, 0);
    deviceRow->setSpacing(0);
    auto* group = new QButtonGroup(devices);
    const auto segment = [&](const char* icon, const QString& text, CreativePreviewDevice value) {
        auto* button = new QToolButton(devices);
        button->setObjectName(value == CreativePreviewDevice::mobile
                                  ? QStringLiteral("creativePhoneDevice")
                                  : QStringLiteral("creativeDesktopDevice"));
        button->setIcon(framework::kitIcon(QLatin1String(icon),
                                           framework::AppTheme::tokens().scheme.onSurface, 18));
        button->setText(text);
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        button->setCheckable(true);
        group->addButton(button);
        deviceRow->addWidget(button);
        connect(button, &QToolButton::clicked, this, [this, value] { setPreviewDevice(value); });
        return button;
    };
    _phone = segment("phone_iphone", QStringLiteral("手机"), CreativePreviewDevice::mobile);
    _desktop = segment("slideshow", QStringLiteral("PC"), CreativePreviewDevice::desktop);

    _runButton = outlinedButton(QStringLiteral("试运行"), "play", _shell);
    _runButton->setObjectName(QStringLiteral("creativeRunPreview"));
    connect(_runButton, &QPushButton::clicked, this,
            [this] { launch(_runPreview(), QStringLiteral("Running the preview")); });

    _reviewButton = filledButton(QStringLiteral("提审"), "fact_check", _shell);
    _reviewButton->setObjectName(QStringLiteral("creativeSubmitReview"));
    auto* spinner = new framework::CircularSpinner(
        14, framework::AppTheme::tokens().scheme.onPrimary, _reviewButton);
    spinner->setObjectName(QStringLiteral("creativeReviewProgress"));
    spinner->hide();
    connect(_reviewButton, &QPushButton::clicked, this,
            [this] { launch(_saveAndPrepareReview(), QStringLiteral("Submitting for review")); });

    agent_benches::CreativeBenchWorkspaceContent content;
    content.chatPanel = buildConversation();
    content.codeView = buildEditor();
    content.previewView = buildPreview();
    content.tabController = _tabs;
    content.trailingActions = {_reviewButton};
    content.previewActions = {devices, _runButton};
    content.onCreateNew = [this] { launch(_createNew(), QStringLiteral("Creating a new form")); };
    content.onShowHistory = [this] {
        launch(_showHistory(), QStringLiteral("Showing the form history"));
    };
    _shell->setContent(std::move(content));
}

QWidget* ResearchCreativeWorkbenchPage::buildConversation() {
    velmora::CoreWorkspacePanelInputs inputs;
    inputs.messageStore = _inputs.messageStore;
    inputs.agentExecutionStore = _inputs.agentExecutionStore;
    inputs.sessionManager = _inputs.sessionManager.get();
    inputs.showHeader = true;
    inputs.debugSkillScope = velmora::DebugSkillScope::all;
    inputs.emptyStateTitle = QStringLiteral("描述要生成的表单");
    inputs.scenarioController = _inputs.scenarioController;
    inputs.showInputArea = !_controller->isReadOnly();
    _conversation = new velmora::CoreWorkspacePanel(std::move(inputs), _services.chat);
    return _conversation;
}

QWidget* ResearchCreativeWorkbenchPage::buildEditor() {
    auto* pane = new QWidget();
    auto* column = new QVBoxLayout(pane);
    column->setContentsMargins(16, 12, 16, 12);
    column->setSpacing(10);

    auto* header = new QHBoxLayout();
    auto* heading = workbenchLabel(QStringLiteral("ToolsJson"), pane);
    heading->setStyleSheet(QStringLiteral("font-weight: 600;"));
    header->addWidget(heading);
    header->addStretch(1);
    _revisionLabel = workbenchLabel(QString(), pane);
    _revisionLabel->setObjectName(QStringLiteral("creativeRevision"));
    header->addWidget(_revisionLabel);
    column->addLayout(header);

    auto* titleRow = new QHBoxLayout();
    titleRow->addWidget(workbenchLabel(QStringLiteral("表单标题"), pane));
    _titleField = new QLineEdit(pane);
    _titleField->setObjectName(QStringLiteral("creativeTitleField"));
    _titleField->setPlaceholderText(QStringLiteral("表单标题"));
    titleRow->addWidget(_titleField, 1);
    _undo = iconButton("arrow_back", QStringLiteral("撤销"), pane);
    _undo->setObjectName(QStringLiteral("creativeUndo"));
    _redo = iconButton("arrow_forward", QStringLiteral("重做"), pane);
    _redo->setObjectName(QStringLiteral("creativeRedo"));
    titleRow->addWidget(_undo);
    titleRow->addWidget(_redo);
    column->addLayout(titleRow);
    connect(_titleField, &QLineEdit::textEdited, this, [this](const QString& text) {
        try {
            _controller->replace(_copy(text));
        } catch (const std::exception& e) {
            qCInfo(lcCreativeBench).noquote() << "Title edit refused:" << e.what();
        }
        _titleRevision = _controller->editor().revisionNumber();
        render();
    });
    const auto step = [this](bool forward) {
        try {
            forward ? _controller->redo() : _controller->undo();
        } catch (const std::exception& e) {
            qCInfo(lcCreativeBench).noquote() << "Undo or redo refused:" << e.what();
        }
        render();
    };
    connect(_undo, &QToolButton::clicked, this, [step] { step(false); });
    connect(_redo, &QToolButton::clicked, this, [step] { step(true); });

    auto* actions = new QHBoxLayout();
    _saveButton = filledButton(QStringLiteral("保存云端草稿"), "cloud_upload", pane);
    _saveButton->setObjectName(QStringLiteral("creativeSaveCloud"));
    _reviewInEditor = outlinedButton(QStringLiteral("提审"), "fact_check", pane);
    _reviewInEditor->setObjectName(QStringLiteral("creativeSubmitReviewInEditor"));
    _forkButton = outlinedButton(QStringLiteral("复制为可编辑草稿"), "content_copy", pane);
    _forkButton->setObjectName(QStringLiteral("creativeFork"));
    actions->addWidget(_saveButton);
    actions->addWidget(_reviewInEditor);
    actions->addWidget(_forkButton);
    actions->addStretch(1);
    column->addLayout(actions);
    connect(_saveButton, &QPushButton::clicked, this,
            [this] { launch(_saveCloudDraft(), QStringLiteral("Saving the cloud draft")); });
    connect(_reviewInEditor, &QPushButton::clicked, this,
            [this] { launch(_saveAndPrepareReview(), QStringLiteral("Submitting for review")); });
    connect(_forkButton, &QPushButton::clicked, this,
            [this] { launch(_forkCloudDraft(), QStringLiteral("Forking the cloud draft")); });

    // Both lists scroll on their own, so a long form costs only its visible rows.
    _cards = new QListWidget(pane);
    _cards->setObjectName(QStringLiteral("creativeCards"));
    _cards->setUniformItemSizes(true);
    _cards->setSelectionMode(QAbstractItemView::NoSelection);
    column->addWidget(_cards, 2);

    _source = new QPlainTextEdit(pane);
    _source->setObjectName(QStringLiteral("creativeToolsJson"));
    _source->setReadOnly(true);
    _source->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    _source->setLineWrapMode(QPlainTextEdit::NoWrap);
    QFont mono(QStringLiteral("monospace"));
    mono.setStyleHint(QFont::Monospace);
    _source->setFont(mono);
    _source->setStyleSheet(
        QStringLiteral("QPlainTextEdit { background: #1e2430; color: #e6e9ef;"
                       " border-radius: 8px; padding: 8px; }"));
    column->addWidget(_source, 3);
    return pane;
}

QWidget* ResearchCreativeWorkbenchPage::buildPreview() {
    auto* pane = new QWidget();
    auto* column = new QVBoxLayout(pane);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* notices = new QWidget(pane);
    _notices = new QVBoxLayout(notices);
    _notices->setContentsMargins(0, 0, 0, 0);
    column->addWidget(notices);
    _canvasHost = new QWidget(pane);
    auto* canvas = new QVBoxLayout(_canvasHost);
    canvas->setContentsMargins(0, 0, 0, 0);
    column->addWidget(_canvasHost, 1);
    return pane;
}

// --- Rendering ------------------------------------------------------------------------------

void ResearchCreativeWorkbenchPage::render() {
    if (_loading) {
        _faces->setCurrentIndex(0);
    } else if (_restoreError) {
        _errorFace->setText(*_restoreError);
        _faces->setCurrentWidget(_errorFace);
    } else {
        if (!_shell) buildWorkbench();
        renderActions();
        renderEditor();
        renderPreview();
        _faces->setCurrentWidget(_shell);
    }
    Q_EMIT rendered();
}

void ResearchCreativeWorkbenchPage::renderActions() {
    const bool live = _controller->previewSession() != nullptr;
    const auto& scheme = framework::AppTheme::tokens().scheme;
    _runButton->setText(live ? QStringLiteral("重新运行") : QStringLiteral("试运行"));
    _runButton->setIcon(framework::kitIcon(
        live ? QStringLiteral("refresh") : QStringLiteral("play"), scheme.primary, 18));
    _phone->setChecked(_device == CreativePreviewDevice::mobile);
    _desktop->setChecked(_device == CreativePreviewDevice::desktop);
    const bool readOnly = _controller->isReadOnly();
    _reviewButton->setEnabled(!readOnly && !_submittingReview);
    _reviewButton->setIcon(
        _submittingReview
            ? blankIcon()
            : framework::kitIcon(QStringLiteral("fact_check"), scheme.onPrimary, kReviewIconSize));
    if (auto* ring = _reviewButton->findChild<QWidget*>(QStringLiteral("creativeReviewProgress"))) {
        if (_submittingReview) ring->move(iconSlotCentre(_reviewButton) - ring->rect().center());
        ring->setVisible(_submittingReview);
    }
    if (_conversation && _conversation->inputs().showInputArea == readOnly) {
        velmora::CoreWorkspacePanelInputs inputs = _conversation->inputs();
        inputs.showInputArea = !readOnly;
        _conversation->setInputs(std::move(inputs));
    }
}

void ResearchCreativeWorkbenchPage::renderEditor() {
    const agent_benches::CreativeBenchEditor& editor = _controller->editor();
    const CreativeSpec& spec = editor.current();
    const bool readOnly = _controller->isReadOnly();
    _revisionLabel->setText(QStringLiteral("revision ") + QString::number(editor.revisionNumber()));
    const std::optional<QString>& draftId = _controller->cloudSession().draftId;
    if (draftId != _titleDraftId || editor.revisionNumber() != _titleRevision) {
        _titleDraftId = draftId;
        _titleRevision = editor.revisionNumber();
        if (_titleField->text() != spec.title) _titleField->setText(spec.title);
    }
    _titleField->setReadOnly(readOnly);
    _undo->setEnabled(editor.index() >= 1);
    _redo->setEnabled(editor.index() + 1 < editor.revisionCount());
    _saveButton->setEnabled(!readOnly);
    _reviewInEditor->setEnabled(!readOnly && !_submittingReview);
    _forkButton->setVisible(_controller->canFork());
    // Compiled once per revision: a render without a change of the form reuses the text.
    if (_compiledSpec && *_compiledSpec == spec) return;
    _compiledSpec = spec;
    _cards->clear();
    for (const auto& card : spec.cards) {
        const QString kind = agent_benches::creativeWireName(card->kind);
        _cards->addItem(card->content + u'\n' + kind + QStringLiteral(" · ") +
                        (card->dataKey ? *card->dataKey : QStringLiteral("展示节点")));
    }
    const QString next = toolsJsonSource();
    replaceChangedRange(_source, _compiledText, next);
    _compiledText = next;
}

void ResearchCreativeWorkbenchPage::renderPreview() {
    while (QLayoutItem* item = _notices->takeAt(0)) {
        if (QWidget* old = item->widget()) old->deleteLater();
        delete item;
    }
    if (_controller->previewRestartRequired()) {
        _notices->addWidget(new PreviewNotice(
            QStringLiteral("编辑内容已变更。当前预览仍绑定旧 revision，请重新运行。")));
    }
    if (const auto& reason = _controller->previewBlockReason()) {
        _notices->addWidget(new PreviewNotice(QStringLiteral("预览启动被阻止：") + *reason));
    }
    rebuildCanvas();
}

void ResearchCreativeWorkbenchPage::rebuildCanvas() {
    const auto& session = _controller->previewSession();
    QLayout* canvas = _canvasHost->layout();
    if (!session) {
        if (_frame) {
            _frame->deleteLater();
            canvas->removeWidget(_frame);
            _frame = nullptr;
        }
        _canvasKey.clear();
        if (!_emptyState) {
            _emptyState = new PreviewEmptyState(_canvasHost);
            canvas->addWidget(_emptyState);
        }
        return;
    }
    if (_emptyState) {
        canvas->removeWidget(_emptyState);
        _emptyState->deleteLater();
        _emptyState = nullptr;
    }
    const QString key = _controller->previewSessionKey();
    if (_frame && key == _canvasKey && _device == _canvasDevice) return;
    const bool mobile = _device == CreativePreviewDevice::mobile;
    auto* view = new chat::ScenarioCardView(session, session, chat::ShowType::doctor, 0, mobile);
    PreviewDeviceFrame* next = mobile
                                   ? static_cast<PreviewDeviceFrame*>(new PhonePreviewFrame(view))
                                   : new DesktopPreviewFrame(view);
    next->setObjectName(QStringLiteral("creativePreviewFrame"));
    if (_frame) {
        canvas->removeWidget(_frame);
        _frame->deleteLater();
    }
    _frame = next;
    _canvasKey = key;
    _canvasDevice = _device;
    canvas->addWidget(_frame);
}

// --- Actions --------------------------------------------------------------------------------

QCoro::Task<> ResearchCreativeWorkbenchPage::_restore() {
    framework::TaskOutcome<bool> restored;
    const bool shown = co_await shownAfter(
        this, framework::outcomeOf(restoreInto(_controller, _inputs.draftId, _inputs.runSnapshot)),
        restored);
    if (!shown) co_return;
    if (restored.error) {
        _restoreError = QStringLiteral("服务端表单无法按当前标准协议恢复，已阻止打开。");
    }
    _loading = false;
    render();
}

QCoro::Task<> ResearchCreativeWorkbenchPage::_runPreview() {
    framework::TaskOutcome<bool> ran;
    if (!co_await shownAfter(this, framework::outcomeOf(_controller->runCurrentPreview()), ran))
        co_return;
    render();
}

QCoro::Task<> ResearchCreativeWorkbenchPage::_saveCloudDraft() {
    framework::TaskOutcome<bool> saved;
    if (!co_await shownAfter(this, framework::outcomeOf(_controller->saveCloudDraft()), saved))
        co_return;
    if (saved.error) {
        framework::Application::toast(QStringLiteral("云端草稿保存失败，已保留本地编辑内容。"));
    } else if (*saved.value) {
        framework::Application::toast(QStringLiteral("云端草稿已保存。"));
    } else {
        framework::Application::toast(QStringLiteral("草稿未通过本地校验，未发起云端写入。"));
    }
    render();
}

QCoro::Task<> ResearchCreativeWorkbenchPage::_forkCloudDraft() {
    framework::TaskOutcome<bool> forked;
    if (!co_await shownAfter(this, framework::outcomeOf(_controller->forkCloudDraft()), forked))
        co_return;
    framework::Application::toast(forked.error ? QStringLiteral("复制草稿失败，原表单仍保持只读。")
                                               : QStringLiteral("已复制并打开新的可编辑草稿。"));
    render();
}

QCoro::Task<> ResearchCreativeWorkbenchPage::_saveAndPrepareReview() {
    if (_submittingReview) co_return;
    _submittingReview = true;
    render();
    framework::TaskOutcome<bool> saved;
    if (!co_await shownAfter(this, framework::outcomeOf(_controller->saveCloudDraft()), saved))
        co_return;
    bool shown = true;
    if (saved.error) {
        framework::Application::toast(QStringLiteral("ToolsJson 草稿保存失败，已保留本地草稿。"));
    } else if (!*saved.value) {
        framework::Application::toast(QStringLiteral("ToolsJson 未通过本地校验，未提交审核。"));
    } else {
        shown = co_await _prepareAndConfirmReview();
    }
    if (!shown) co_return;
    _submittingReview = false;
    render();
}

QCoro::Task<bool> ResearchCreativeWorkbenchPage::_prepareAndConfirmReview() {
    const QString failed = QStringLiteral("审核提交失败，未改变本地草稿。");
    framework::TaskOutcome<bool> prepared;
    if (!co_await shownAfter(this, framework::outcomeOf(_controller->prepareReview()), prepared)) {
        co_return false;
    }
    if (prepared.error) {
        framework::Application::toast(failed);
        co_return true;
    }
    if (!*prepared.value || !_controller->preparedReview()) co_return true;
    framework::ConfirmOptions options;
    options.title = QStringLiteral("确认提交表单审核");
    options.confirmButtonText = QStringLiteral("确认提交");
    options.cancelButtonText = QStringLiteral("取消");
    const QString message = QStringLiteral("将提交草稿 ") +
                            _controller->preparedReview()->detail.draftId +
                            QStringLiteral(
                                " 的当前冻结版本。\n提交后作者页面只读；"
                                "不会创建线上任务或下发运行配置。");
    framework::TaskOutcome<std::optional<bool>> answer;
    if (!co_await shownAfter(
            this, framework::outcomeOf(framework::showConfirm(this, message, options)), answer)) {
        co_return false;
    }
    if (answer.error) {
        framework::Application::toast(failed);
        co_return true;
    }
    if (*answer.value != true) co_return true;
    framework::TaskOutcome<bool> submitted;
    if (!co_await shownAfter(this, framework::outcomeOf(_controller->submitPreparedReview()),
                             submitted)) {
        co_return false;
    }
    // A submission the controller did not send is no success.
    const bool sent = !submitted.error && *submitted.value;
    framework::Application::toast(sent ? QStringLiteral("已提交审核，等待服务端状态刷新。")
                                       : failed);
    co_return true;
}

QCoro::Task<> ResearchCreativeWorkbenchPage::_createNew() {
    if (_controller->hasUnsavedChanges()) {
        framework::ConfirmOptions options;
        options.title = QStringLiteral("新建表单");
        options.confirmButtonText = QStringLiteral("继续新建");
        options.cancelButtonText = QStringLiteral("取消");
        framework::TaskOutcome<std::optional<bool>> answer;
        const bool shown = co_await shownAfter(
            this,
            framework::outcomeOf(framework::showConfirm(
                this, QStringLiteral("当前未保存修改不会带入新表单，是否继续？"), options)),
            answer);
        if (!shown || answer.error || *answer.value != true) co_return;
    }
    framework::TaskOutcome<bool> reset;
    if (!co_await shownAfter(this, framework::outcomeOf(_resetConversationForNewForm()), reset))
        co_return;
    if (reset.error) {
        qCWarning(lcCreativeBench) << "Clearing the conversation failed (non-fatal)";
    }
    framework::TaskOutcome<bool> created;
    co_await shownAfter(this, framework::outcomeOf(_controller->createNew()), created);
}

QCoro::Task<> ResearchCreativeWorkbenchPage::_resetConversationForNewForm() {
    const std::shared_ptr<velmora::MessageStore> messages = _inputs.messageStore;
    const std::shared_ptr<velmora::SessionManager> sessions = _inputs.sessionManager;
    velmora::ScenarioRuntimeController* scenarioController = _inputs.scenarioController;
    if (messages && messages->isTyping()) co_await messages->stopGeneration();
    if (messages) messages->clearMessages();
    if (scenarioController) scenarioController->clear();
    if (messages && sessions && sessions->currentSession()) {
        velmora::Session session = *sessions->currentSession();
        messages->saveToSession(session, *sessions);
    }
}

QCoro::Task<> ResearchCreativeWorkbenchPage::_showHistory() {
    framework::TaskOutcome<QList<agent_benches::CreativeDraftSummary>> loaded;
    if (!co_await shownAfter(this, framework::outcomeOf(_controller->loadCloudHistory()), loaded))
        co_return;
    if (loaded.error) {
        framework::Application::toast(QStringLiteral("历史表单加载失败，请稍后重试。"));
        co_return;
    }
    const QList<agent_benches::CreativeDraftSummary> drafts = *loaded.value;

    QWidget* body = nullptr;
    if (drafts.isEmpty()) {
        body = workbenchLabel(QStringLiteral("当前账号暂无已保存的云端表单。"), nullptr);
    } else {
        auto* list = new QListWidget();
        list->setObjectName(QStringLiteral("creativeHistoryList"));
        list->setMinimumHeight(360);
        const auto& scheme = framework::AppTheme::tokens().scheme;
        list->setStyleSheet(QStringLiteral("QListWidget::item { border-bottom: 1px solid %1;"
                                           " padding: 8px; }")
                                .arg(scheme.outlineVariant.name()));
        for (const auto& draft : drafts) {
            auto* item = new QListWidgetItem(
                framework::kitIcon(QStringLiteral("description"), scheme.onSurfaceVariant, 20),
                draft.name + u'\n' + statusLabel(draft.status) + QStringLiteral(" · ") +
                    updateTimeText(draft.revision) + QStringLiteral("   ›"),
                list);
            Q_UNUSED(item);
        }
        body = list;
    }
    auto* close = new QPushButton(QStringLiteral("关闭"));
    auto* heading = workbenchLabel(QStringLiteral("历史表单"), nullptr);
    heading->setProperty("kitRole", "dialogTitle");
    QPointer<framework::CommonAlertDialog> dialog =
        new framework::CommonAlertDialog(body, {close}, heading, window());
    dialog->setObjectName(QStringLiteral("creativeHistoryDialog"));
    dialog->panel()->setFixedWidth(560);  // the box's: as a layer the dialog covers the window
    connect(close, &QPushButton::clicked, dialog, [dialog] { dialog->pop(); });
    if (auto* list = qobject_cast<QListWidget*>(body)) {
        const auto choose = [dialog, list](QListWidgetItem* item) { dialog->pop(list->row(item)); };
        connect(list, &QListWidget::itemClicked, dialog, choose);
        connect(list, &QListWidget::itemActivated, dialog, choose);
    }
    framework::endWith(this, dialog, [dialog] { dialog->reject(); });
    dialog->open();
    framework::TaskOutcome<bool> closed;
    const bool shown = co_await shownAfter(
        this, framework::outcomeOf(framework::signalOrGone(dialog.data(), &QDialog::finished)),
        closed);
    if (!shown || !dialog) co_return;
    const QVariant chosen = dialog->popResult();
    dialog->deleteLater();
    if (!chosen.isValid()) co_return;
    const qsizetype row = chosen.toInt();
    if (row < 0 || row >= drafts.size()) co_return;
    co_await _openHistoryDraft(drafts[row]);
}

QCoro::Task<> ResearchCreativeWorkbenchPage::_openHistoryDraft(
    agent_benches::CreativeDraftSummary draft) {
    framework::TaskOutcome<bool> opened;
    if (!co_await shownAfter(this, framework::outcomeOf(openAndRun(_controller, draft.draftId)),
                             opened)) {
        co_return;
    }
    if (opened.error) {
        framework::Application::toast(QStringLiteral("历史表单无法按当前协议恢复。"));
    } else {
        _tabs->setCurrentIndex(0);
    }
    render();
}

QCoro::Task<> ResearchCreativeWorkbenchPage::_openRuntimeDelivery(CreativeSpec spec) {
    _controller->acceptRuntimeDelivery(spec);
    framework::TaskOutcome<bool> ran;
    if (!co_await shownAfter(this, framework::outcomeOf(_controller->runCurrentPreview()), ran))
        co_return;
    _tabs->setCurrentIndex(0);
    render();
}

}  // namespace client
