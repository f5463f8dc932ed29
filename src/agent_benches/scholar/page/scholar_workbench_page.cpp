#include "agent_benches/scholar/page/scholar_workbench_page.h"

#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QSplitter>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <exception>

#include "agent_benches/agent_benches_logging.h"
#include "agent_benches/pane_focus_keeper.h"
#include "agent_benches/scholar/charts/scholar_chart_spec.h"
#include "agent_benches/scholar/charts/scholar_chart_spec_view.h"
#include "agent_benches/scholar/common/scholar_exception.h"
#include "agent_benches/scholar/page/scholar_archive_button.h"
#include "agent_benches/scholar/page/scholar_restore_banner.h"
#include "agent_benches/scholar/page/scholar_split_layout.h"
#include "agent_benches/scholar/runtime/scholar_bench_runtime.h"
#include "agent_benches/scholar/runtime/scholar_workbench_controller.h"
#include "agent_benches/scholar/workspace/scholar_workspace_service.h"
#include "framework/config/application.h"
#include "framework/platform/circular_spinner.h"
#include "framework/platform/fire_and_forget.h"
#include "framework/platform/kit_icon.h"
#include "framework/platform/owner_bound.h"
#include "framework/theme/app_theme.h"
#include "velmora/core/session/session.h"
#include "velmora/stores/message_store.h"
#include "velmora/widgets/core/core_workspace_panel.h"
#include "velmora/widgets/file_preview/read_only_file_viewer.h"
#include "velmora/widgets/input/smart_input_area.h"
#include "widgets/markdown/drisk_markdown.h"

namespace agent_benches {

namespace {

constexpr int kPagePreviewTabs = 10;
constexpr int kPageBannerTop = 8;

// A listing's roots, or the text of its failure.
struct PageTreeListing {
    QList<ScholarFileNode> roots;
    std::optional<QString> failure;
};

QCoro::Task<PageTreeListing> listPageWorkspace(QString workspacePath) {
    try {
        // Named first: g++ 12 frees a co_await result inside an aggregate twice.
        QList<ScholarFileNode> roots = co_await scholarListRoots(std::move(workspacePath));
        co_return PageTreeListing{std::move(roots), {}};
    } catch (const std::exception& e) {
        co_return PageTreeListing{{}, QString::fromUtf8(e.what())};
    }
}

// A save's workspace-relative path, or the message of the workspace service's refusal; neither
// for any other failure, which is only logged.
struct PageDraftSave {
    std::optional<QString> path;
    std::optional<QString> refusal;
};

QCoro::Task<PageDraftSave> savePageDraft(const ScholarWorkspaceService& workspace, QString root,
                                         ScholarArtifactDraft draft) {
    try {
        QString path = co_await workspace.saveArtifact(std::move(root), std::move(draft));
        co_return PageDraftSave{std::move(path), {}};
    } catch (const ScholarWorkspaceException& e) {
        co_return PageDraftSave{{}, e.message()};
    } catch (const std::exception& e) {
        qCWarning(lcAgentBenches) << "draft save failed:" << e.what();
        co_return PageDraftSave{};
    }
}

// Out of sight at once, deleted later: the click that got here may come from inside it.
void retireWidget(QWidget* widget) {
    widget->hide();
    widget->setParent(nullptr);
    widget->deleteLater();
}

QLabel* pageSmallLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    QFont font = label->font();
    font.setPointSizeF(font.pointSizeF() * 0.86);
    label->setFont(font);
    return label;
}

QLabel* pageIconLabel(const QString& icon, const QColor& color, int size, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setPixmap(framework::kitIconPixmap(icon, color, size, parent->devicePixelRatioF()));
    label->setAlignment(Qt::AlignCenter);
    return label;
}

QWidget* pageCentredText(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    return label;
}

}  // namespace

ScholarBenchWorkbenchPage::ScholarBenchWorkbenchPage(ScholarWorkbenchController* controller,
                                                     const ScholarWorkspaceService& workspace,
                                                     const ScholarArchiveService& archive,
                                                     velmora::ChatPanelServices chat,
                                                     QWidget* parent)
    : QWidget(parent), _workspace(workspace), _archive(archive), _chatServices(std::move(chat)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    setController(controller);
}

ScholarBenchWorkbenchPage::~ScholarBenchWorkbenchPage() { _detachRuntime(); }

void ScholarBenchWorkbenchPage::setController(ScholarWorkbenchController* controller) {
    disconnect(_controllerChanged);
    _controller = controller;
    if (controller)
        _controllerChanged = connect(controller, &ScholarWorkbenchController::changed, this,
                                     &ScholarBenchWorkbenchPage::rebuild);
    rebuild();
}

QString ScholarBenchWorkbenchPage::projectName() const {
    if (_attached) return _attached->binding().projectName;
    if (_controller && _controller->binding()) return _controller->binding()->projectName;
    return QStringLiteral("科研工作台");
}

void ScholarBenchWorkbenchPage::rebuild() {
    View view = View::working;
    if (!_controller || !_controller->binding())
        view = View::noBinding;
    else if (_controller->error())
        view = _controller->error()->contains(kLockedCode) ? View::locked : View::error;
    showView(view);
    _syncRuntime();
    refreshTreePane();
    refreshChatPane();
}

void ScholarBenchWorkbenchPage::showView(View view) {
    // The message views show the error text of the moment, so they are built anew each time.
    if (view == _view && view == View::working) return;
    if (_current) {
        if (_current == _working) {
            disposeSplitController();
            _working = nullptr;
            _treePane = _chatPane = _previewPane = nullptr;
            _treeTitle = nullptr;
            _archiveButton = nullptr;
            _refreshButton = nullptr;
            _treeBody = nullptr;
            _treeMessage = nullptr;
            _tree = nullptr;
            _launching = nullptr;
            _launchingText = nullptr;
            _chatPanel = nullptr;
        }
        retireWidget(_current);
        _current = nullptr;
    }
    _view = view;
    switch (view) {
        case View::noBinding:
            _current = pageCentredText(QStringLiteral("请先选择一个科研项目。"), this);
            break;
        case View::error:
            _current = buildMessageView(false);
            break;
        case View::locked:
            _current = buildMessageView(true);
            break;
        case View::working:
            _current = _working = buildWorkingView();
            break;
        case View::none:
            break;
    }
    if (!_current) return;
    layout()->addWidget(_current);
    _current->show();
}

QWidget* ScholarBenchWorkbenchPage::buildMessageView(bool locked) {
    const auto& scheme = framework::AppTheme::tokens().scheme;
    const QString name = _controller->binding()->projectName;
    auto* view = new QWidget(this);
    auto* column = new QVBoxLayout(view);
    column->setAlignment(Qt::AlignCenter);
    column->setSpacing(12);
    column->addStretch();
    column->addWidget(
        pageIconLabel(locked ? QStringLiteral("lock") : QStringLiteral("error_outline"),
                      locked ? scheme.onSurfaceVariant : scheme.error, 48, view));
    auto* line =
        new QLabel(locked ? QStringLiteral("「") + name + QStringLiteral("」已在另一个窗口中打开")
                          : QStringLiteral("无法打开「") + name + QStringLiteral("」的科研工作台"),
                   view);
    line->setAlignment(Qt::AlignCenter);
    QFont strong = line->font();
    strong.setPointSizeF(strong.pointSizeF() * 1.15);
    strong.setBold(true);
    line->setFont(strong);
    column->addWidget(line);
    if (locked)
        column->addWidget(
            pageCentredText(QStringLiteral("同一项目同时只能在一个科研工作台窗口中打开。"
                                           "请关闭另一窗口后重新选择该项目。"),
                            view));
    auto* detail = pageSmallLabel(*_controller->error(), view);
    detail->setObjectName(QStringLiteral("scholarErrorText"));
    detail->setAlignment(Qt::AlignCenter);
    detail->setWordWrap(true);
    detail->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    detail->setStyleSheet(QStringLiteral("color: %1;").arg(scheme.onSurfaceVariant.name()));
    column->addWidget(detail);
    if (!locked) {
        auto* retry = new QPushButton(QStringLiteral("重试"), view);
        retry->setDefault(true);
        retry->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: %2; border: none;"
                                            " border-radius: 18px; padding: 8px 20px; }")
                                 .arg(scheme.primary.name(), scheme.onPrimary.name()));
        connect(retry, &QPushButton::clicked, this, [this] {
            if (_controller)
                framework::fireAndForget(_controller->retry(), QStringLiteral("bench retry"));
        });
        column->addWidget(retry, 0, Qt::AlignCenter);
    }
    column->addStretch();
    return view;
}

QWidget* ScholarBenchWorkbenchPage::buildWorkingView() {
    auto* working = new QWidget(this);
    working->installEventFilter(this);

    _treePane = new QWidget(working);
    auto* treeColumn = new QVBoxLayout(_treePane);
    treeColumn->setContentsMargins(8, 8, 8, 8);
    auto* header = new QHBoxLayout();
    _treeTitle = new QLabel(_treePane);
    QFont bold = _treeTitle->font();
    bold.setBold(true);
    _treeTitle->setFont(bold);
    header->addWidget(_treeTitle, 1);
    _archiveButton = new ScholarArchiveButton(_archive, _treePane);
    _archiveButton->setAfterArchive([this] { _refreshTree(); });
    header->addWidget(_archiveButton);
    _refreshButton = new QToolButton(_treePane);
    _refreshButton->setText(QStringLiteral("刷新目录"));
    _refreshButton->setToolTip(QStringLiteral("刷新目录"));
    _refreshButton->setAccessibleName(QStringLiteral("刷新目录"));
    _refreshButton->setAutoRaise(true);
    _refreshButton->setFocusPolicy(Qt::StrongFocus);
    connect(_refreshButton, &QToolButton::clicked, this, [this] { _refreshTree(); });
    header->addWidget(_refreshButton);
    treeColumn->addLayout(header);
    _treeBody = new QStackedWidget(_treePane);
    auto* spinnerPage = new QWidget(_treeBody);
    auto* spinnerColumn = new QVBoxLayout(spinnerPage);
    spinnerColumn->addWidget(new framework::CircularSpinner(24, {}, spinnerPage), 0,
                             Qt::AlignCenter);
    _treeBody->addWidget(spinnerPage);
    _treeMessage = new QLabel(_treeBody);
    _treeMessage->setWordWrap(true);
    _treeMessage->setAlignment(Qt::AlignCenter);
    _treeBody->addWidget(_treeMessage);
    treeColumn->addWidget(_treeBody, 1);

    _chatPane = new QWidget(working);
    auto* chatColumn = new QVBoxLayout(_chatPane);
    chatColumn->setContentsMargins(0, 0, 0, 0);
    _launching = new QWidget(_chatPane);
    auto* launchColumn = new QVBoxLayout(_launching);
    launchColumn->addStretch();
    launchColumn->addWidget(new framework::CircularSpinner(32, {}, _launching), 0, Qt::AlignCenter);
    _launchingText = new QLabel(_launching);
    _launchingText->setAlignment(Qt::AlignCenter);
    launchColumn->addWidget(_launchingText);
    launchColumn->addStretch();
    chatColumn->addWidget(_launching);

    _treePane->hide();
    _chatPane->hide();
    return working;
}

void ScholarBenchWorkbenchPage::_syncRuntime() {
    const std::shared_ptr<ScholarBenchRuntime> next =
        _controller ? _controller->runtime() : nullptr;
    if (next == _attached) return;
    _detachRuntime();
    _attached = next;
    _roots.clear();
    _treeError.reset();
    disposeSplitController();
    _layoutKey.reset();
    delete _tree;
    _tree = nullptr;
    delete _chatPanel;
    _chatPanel = nullptr;
    delete _banner;
    setPreview(std::nullopt);
    if (!next) return;
    _sessions = next->sandbox().sessionManager();
    _draftListener = next->drafts()->addListener([this] { _onDraftsChanged(); });
    _treeLoading = true;
    if (_working && next->isRestored()) {
        const bool chatHasMessages = !next->messageStore()->messages().isEmpty();
        _banner = new ScholarRestoreBanner(chatHasMessages, _working);
        // A child made after its parent was shown stays hidden until shown itself.
        if (chatHasMessages) {
            _banner->adjustSize();
            _banner->move((_working->width() - _banner->width()) / 2, kPageBannerTop);
            _banner->raise();
            _banner->show();
        }
    }
    QTimer::singleShot(0, this, [this, next] {
        if (_attached == next) _refreshTree();
    });
    // Drafts restored with the conversation show, and ask before they are left, as new ones do.
    _onDraftsChanged();
    if (_working) _ensureSplitController(_working->width());
}

void ScholarBenchWorkbenchPage::_detachRuntime() {
    if (_attached && _draftListener) _attached->drafts()->removeListener(*_draftListener);
    _draftListener.reset();
    _unsavedDrafts.clear();
    _attached.reset();
    _sessions.reset();
    _treeLoading = false;
}

void ScholarBenchWorkbenchPage::_onDraftsChanged() {
    if (!_attached) return;
    const ScholarDraftController* drafts = _attached->drafts().get();
    _unsavedDrafts.mark(std::any_of(
        drafts->drafts().begin(), drafts->drafts().end(),
        [drafts](const ScholarDraftRef& draft) { return !drafts->savedPathFor(draft); }));
    if (const ScholarDraftRef latest = _attached->drafts()->latest())
        setPreview(ScholarDraftPreview{latest});
}

void ScholarBenchWorkbenchPage::_refreshTree() {
    if (!_attached) return;
    _treeLoading = true;
    _treeError.reset();
    refreshTreePane();
    const std::shared_ptr<ScholarBenchRuntime> runtime = _attached;
    framework::bindTo(
        this, listPageWorkspace(runtime->binding().workspacePath),
        [this, runtime](PageTreeListing listing) {
            if (_attached != runtime) return;
            if (listing.failure)
                _treeError = listing.failure;
            else
                _roots = std::move(listing.roots);
            _treeLoading = false;
            refreshTreePane();
        },
        QStringLiteral("workspace listing"));
}

void ScholarBenchWorkbenchPage::_openFile(const ScholarFileNode& node) {
    if (node.isDirectory) return;
    setPreview(ScholarFilePreview{node.relativePath, node.absolutePath, node.name});
}

void ScholarBenchWorkbenchPage::_closePreview() { setPreview(std::nullopt); }

void ScholarBenchWorkbenchPage::_saveDraftToWorkspace() {
    if (!_preview || !_attached || _saving) return;
    const auto* shown = std::get_if<ScholarDraftPreview>(&*_preview);
    if (!shown) return;
    const std::shared_ptr<ScholarDraftController> drafts = _attached->drafts();
    const ScholarDraftRef draft = shown->draft;
    if (drafts->savedPathFor(draft)) return;
    _saving = true;
    rebuildPreviewPane();
    framework::bindTo(
        this, savePageDraft(_workspace, _attached->binding().workspacePath, *draft),
        [this, drafts, draft](PageDraftSave save) {
            if (save.path) {
                drafts->markSaved(draft, *save.path);
                framework::Application::toast(QStringLiteral("已保存到工作空间：") + *save.path);
            } else if (save.refusal) {
                framework::Application::toast(QStringLiteral("保存失败：") + *save.refusal);
            }
            _saving = false;
            rebuildPreviewPane();
        },
        QStringLiteral("draft save"));
}

void ScholarBenchWorkbenchPage::setPreview(std::optional<ScholarPreview> preview) {
    _preview = std::move(preview);
    if (_tree) {
        const auto* file = _preview ? std::get_if<ScholarFilePreview>(&*_preview) : nullptr;
        _tree->setSelectedPath(file ? std::optional<QString>(file->relativePath) : std::nullopt);
    }
    if (_working) {
        _ensureSplitController(_working->width());
        rebuildPreviewPane();
    }
    Q_EMIT previewChanged();
}

bool ScholarBenchWorkbenchPage::eventFilter(QObject* watched, QEvent* event) {
    if (watched == _working && event->type() == QEvent::Resize) {
        _ensureSplitController(_working->width());
        if (_splitter) _splitter->setGeometry(_working->rect());
        if (_banner && !_banner->isHidden())
            _banner->move((_working->width() - _banner->width()) / 2, kPageBannerTop);
    }
    return QWidget::eventFilter(watched, event);
}

void ScholarBenchWorkbenchPage::_ensureSplitController(double width) {
    if (!_working || !std::isfinite(width) || width <= 0) return;
    const ScholarSplitLayout layout = ScholarSplitLayout::compute(_preview.has_value(), width);
    if (_splitter && _layoutKey == layout.key) return;
    const PaneFocusKeeper focus(this);
    disposeSplitController();
    _layoutKey = layout.key;
    _splitter = new QSplitter(Qt::Horizontal, _working);
    _splitter->setHandleWidth(1);
    _splitter->setChildrenCollapsible(false);
    QList<int> sizes;
    for (const ScholarPaneArea& area : layout.areas) {
        QWidget* pane = nullptr;
        if (area.id == QLatin1String("scholar-file-tree")) {
            pane = _treePane;
        } else if (area.id == QLatin1String("scholar-chat")) {
            pane = _chatPane;
        } else if (area.id == QLatin1String("scholar-preview")) {
            pane = _previewPane = new QWidget(_splitter);
            pane->setLayout(new QVBoxLayout());
            pane->layout()->setContentsMargins(0, 0, 0, 0);
        } else {
            pane = new QWidget(_splitter);
        }
        pane->setMinimumWidth(static_cast<int>(area.minimumWidth));
        _splitter->addWidget(pane);
        pane->show();
        sizes.append(static_cast<int>(std::lround(area.initialWidth)));
    }
    // The chat, last, takes what a resize of the window gives or takes.
    for (int i = 0; i < _splitter->count(); ++i)
        _splitter->setStretchFactor(i, i == _splitter->count() - 1 ? 1 : 0);
    _splitter->setSizes(sizes);
    _splitter->setGeometry(_working->rect());
    _splitter->show();
    if (_banner) _banner->raise();
    rebuildPreviewPane();
}

void ScholarBenchWorkbenchPage::disposeSplitController() {
    if (!_splitter) return;
    // The tree and chat panes outlive the splitter; the preview pane goes with it.
    for (QWidget* pane : {_treePane, _chatPane}) {
        if (!pane) continue;
        pane->hide();
        pane->setParent(_working);
    }
    retireWidget(_splitter);
    _splitter = nullptr;
    _previewPane = nullptr;
}

void ScholarBenchWorkbenchPage::refreshTreePane() {
    if (!_treePane) return;
    _treeTitle->setText(projectName());
    _archiveButton->setWorkspacePath(_attached ? _attached->binding().workspacePath : QString());
    _archiveButton->setAttached(_attached != nullptr);
    _refreshButton->setEnabled(!_treeLoading);
    if (_treeLoading) {
        _treeBody->setCurrentIndex(0);
        return;
    }
    if (_treeError || _roots.isEmpty()) {
        _treeMessage->setText(_treeError
                                  ? QStringLiteral("无法读取工作空间目录：") + *_treeError
                                  : QStringLiteral("工作空间还没有数据。完成数据同步后刷新。"));
        _treeBody->setCurrentWidget(_treeMessage);
        return;
    }
    if (!_tree) {
        _tree = new ScholarFileTree(
            _attached->binding().workspacePath,
            [](ScholarFileNode node) {
                return scholarListChildren(node.absolutePath, node.relativePath);
            },
            [this](const ScholarFileNode& node) { _openFile(node); }, _treeBody);
        _treeBody->addWidget(_tree);
    }
    _tree->setRoots(_roots);
    const auto* file = _preview ? std::get_if<ScholarFilePreview>(&*_preview) : nullptr;
    _tree->setSelectedPath(file ? std::optional<QString>(file->relativePath) : std::nullopt);
    _treeBody->setCurrentWidget(_tree);
}

void ScholarBenchWorkbenchPage::refreshChatPane() {
    if (!_chatPane) return;
    _launchingText->setText(QStringLiteral("正在启动「") + projectName() +
                            QStringLiteral("」科研工作台…"));
    _launching->setVisible(!_attached);
    if (!_attached || _chatPanel) return;
    velmora::CoreWorkspacePanelInputs inputs;
    inputs.messageStore = _attached->messageStore();
    inputs.agentExecutionStore = _attached->agentExecutionStore();
    inputs.sessionManager = _sessions.get();
    inputs.showHeader = true;
    inputs.showInputArea = true;
    inputs.debugSkillScope = velmora::DebugSkillScope::all;
    inputs.emptyStateTitle = QStringLiteral("向科研协调智能体描述你的分析目标");
    _chatPanel = new velmora::CoreWorkspacePanel(std::move(inputs), _chatServices, _chatPane);
    _chatPane->layout()->addWidget(_chatPanel);
}

void ScholarBenchWorkbenchPage::rebuildPreviewPane() {
    if (!_previewPane) return;
    // A control of the old content that had the keyboard hands it to its namesake in the new
    // one, or to the draft's close button when it is gone (the pressed save button).
    const QWidget* focused = QApplication::focusWidget();
    const std::optional<QString> focusedName = _previewPane->isAncestorOf(focused)
                                                   ? std::optional<QString>(focused->objectName())
                                                   : std::nullopt;
    QLayout* column = _previewPane->layout();
    while (QLayoutItem* item = column->takeAt(0)) {
        if (QWidget* old = item->widget()) retireWidget(old);
        delete item;
    }
    QWidget* content = nullptr;
    if (!_preview) {
        content =
            pageCentredText(QStringLiteral("从左侧选择文件，或等待智能体交付草稿。"), _previewPane);
    } else if (const auto* file = std::get_if<ScholarFilePreview>(&*_preview)) {
        auto* viewer = new velmora::ReadOnlyFileViewer(kPagePreviewTabs, _previewPane);
        // After the viewer removed the tab: the last one closed ends the preview.
        connect(viewer->tabs(), &QTabWidget::tabCloseRequested, this, [this, viewer] {
            if (viewer->tabs()->count() > 0) return;
            QTimer::singleShot(0, this, [this] { _closePreview(); });
        });
        viewer->openFile(file->absolutePath);
        content = viewer;
    } else {
        content = buildDraftPanel(std::get<ScholarDraftPreview>(*_preview).draft);
    }
    column->addWidget(content);
    content->show();
    if (!focusedName) return;
    auto* heir = focusedName->isEmpty() ? nullptr : content->findChild<QWidget*>(*focusedName);
    if (!heir) heir = content->findChild<QToolButton*>(QStringLiteral("scholarClosePreview"));
    if (heir && heir->isVisible()) heir->setFocus(Qt::OtherFocusReason);
}

QWidget* ScholarBenchWorkbenchPage::buildDraftPanel(const ScholarDraftRef& draft) {
    const auto& scheme = framework::AppTheme::tokens().scheme;
    const std::optional<QString> saved =
        _attached ? _attached->drafts()->savedPathFor(draft) : std::nullopt;
    auto* panel = new QFrame(_previewPane);
    panel->setObjectName(QStringLiteral("scholarDraftPanel"));
    panel->setStyleSheet(QStringLiteral("#scholarDraftPanel { border: 1px solid %1;"
                                        " border-radius: 8px; }")
                             .arg(scheme.outlineVariant.name()));
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(12, 8, 12, 8);

    auto* header = new QHBoxLayout();
    auto* title = new QLabel(panel);
    title->setObjectName(QStringLiteral("scholarDraftTitle"));
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    title->setText(QFontMetrics(bold).elidedText(draft->title, Qt::ElideRight, 320));
    title->setToolTip(draft->title);
    header->addWidget(title, 1);
    auto* chip =
        pageSmallLabel(saved ? QStringLiteral("已保存") : QStringLiteral("未保存草稿"), panel);
    chip->setObjectName(QStringLiteral("scholarDraftStatus"));
    chip->setStyleSheet(QStringLiteral("background: %1; border-radius: 8px; padding: 2px 8px;")
                            .arg(scheme.surfaceContainerHigh.name()));
    if (saved) chip->setToolTip(*saved);
    header->addWidget(chip);
    if (!saved) {
        if (_saving) {
            header->addWidget(new framework::CircularSpinner(16, {}, panel));
        } else {
            auto* save = new QToolButton(panel);
            save->setObjectName(QStringLiteral("scholarSaveDraft"));
            save->setText(QStringLiteral("保存到工作空间"));
            save->setToolTip(QStringLiteral("写入项目工作空间 outputs/ 目录"));
            save->setAutoRaise(true);
            save->setFocusPolicy(Qt::StrongFocus);
            connect(save, &QToolButton::clicked, this, [this] { _saveDraftToWorkspace(); });
            header->addWidget(save);
        }
    } else {
        header->addWidget(pageIconLabel(QStringLiteral("check"), scheme.primary, 16, panel));
        auto* done = pageSmallLabel(QStringLiteral("已保存到 outputs/"), panel);
        done->setToolTip(*saved);
        header->addWidget(done);
    }
    auto* close = new QToolButton(panel);
    close->setObjectName(QStringLiteral("scholarClosePreview"));
    close->setIcon(framework::kitIcon(QStringLiteral("close"), scheme.onSurfaceVariant, 18));
    close->setToolTip(QStringLiteral("关闭预览"));
    close->setAccessibleName(QStringLiteral("关闭预览"));
    close->setAutoRaise(true);
    close->setFocusPolicy(Qt::StrongFocus);
    connect(close, &QToolButton::clicked, this, [this] { _closePreview(); });
    header->addWidget(close);
    column->addLayout(header);

    auto* divider = new QFrame(panel);
    divider->setFrameShape(QFrame::HLine);
    column->addWidget(divider);

    auto* scroll = new QScrollArea(panel);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* body = new QWidget(scroll);
    auto* bodyColumn = new QVBoxLayout(body);
    if (draft->artifactType == QLatin1String("chart_spec")) {
        try {
            auto spec = std::make_shared<const ScholarChartSpec>(
                ScholarChartSpec::parse(draft->content.toUtf8()));
            auto* chart = new ScholarChartSpecView(std::move(spec), body);
            chart->setMinimumHeight(360);
            bodyColumn->addWidget(chart);
        } catch (const ScholarFormatError& e) {
            auto* failure = new QLabel(QStringLiteral("图表规格无法渲染：") + e.code(), body);
            failure->setObjectName(QStringLiteral("scholarChartFailure"));
            failure->setWordWrap(true);
            failure->setStyleSheet(QStringLiteral("color: %1;").arg(scheme.error.name()));
            bodyColumn->addWidget(failure);
            auto* raw = pageSmallLabel(draft->content, body);
            raw->setWordWrap(true);
            raw->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
            bodyColumn->addWidget(raw);
        }
    } else {
        bodyColumn->addWidget(new widgets::DriskMarkdown(draft->content, body));
        if (!draft->sources.isEmpty()) {
            auto* rule = new QFrame(body);
            rule->setFrameShape(QFrame::HLine);
            bodyColumn->addWidget(rule);
            auto* heading = new QLabel(QStringLiteral("数据来源"), body);
            heading->setFont(bold);
            bodyColumn->addWidget(heading);
            for (const ScholarArtifactSource& source : draft->sources)
                bodyColumn->addWidget(pageSmallLabel(source.path, body));
        }
    }
    bodyColumn->addStretch();
    scroll->setWidget(body);
    column->addWidget(scroll, 1);
    return panel;
}

}  // namespace agent_benches
