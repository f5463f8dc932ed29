#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QSplitter>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>
#include <cmath>

#include "agent_benches/pane_focus_keeper.h"
#include "agent_benches/zareve/authoring/zareve_authoring_persistence.h"
#include "agent_benches/zareve/authoring/zareve_authoring_runtime.h"
#include "agent_benches/zareve/page/zareve_artifact_workspace_view.h"
#include "agent_benches/zareve/page/zareve_bench_workbench_page.h"
#include "agent_benches/zareve/page/zareve_bench_workbench_page_support.h"
#include "agent_benches/zareve/page/zareve_create_library_dialog.h"
#include "agent_benches/zareve/page/zareve_file_tree_view.h"
#include "agent_benches/zareve/page/zareve_import_dialog.h"
#include "agent_benches/zareve/page/zareve_import_list.h"
#include "agent_benches/zareve/page/zareve_landed_data_pane.h"
#include "agent_benches/zareve/page/zareve_review_batch_list.h"
#include "agent_benches/zareve/page/zareve_source_review_dialog.h"
#include "agent_benches/zareve/page/zareve_source_review_pane.h"
#include "agent_benches/zareve/page/zareve_task_input_card.h"
#include "agent_benches/zareve/page/zareve_task_planner_dialog.h"
#include "agent_benches/zareve/production/zareve_production_batch_recorder.h"
#include "agent_benches/zareve/production/zareve_production_normalize_launcher.h"
#include "agent_benches/zareve/sources/zareve_source_review.h"
#include "agent_benches/zareve/zareve_artifact_workspace.h"
#include "agent_benches/zareve/zareve_bench_bootstrap.h"
#include "agent_benches/zareve/zareve_bench_host.h"
#include "agent_benches/zareve/zareve_task_launcher.h"
#include "framework/core/errors.h"
#include "framework/platform/circular_spinner.h"
#include "framework/platform/elided_label.h"
#include "framework/platform/fire_and_forget.h"
#include "framework/platform/owner_bound.h"
#include "framework/theme/app_theme.h"
#include "framework/widgets/dialogs.h"
#include "velmora/core/scenario/runtime/scenario_runtime_controller.h"
#include "velmora/services/sandbox/sandbox_scope.h"
#include "velmora/widgets/common/dialog_answer.h"
#include "velmora/widgets/core/core_workspace_panel.h"
#include "velmora/widgets/input/smart_input_area.h"
#include "velmora/widgets/input/smart_input_field.h"
#include "velmora/widgets/resource/file_preview_panel.h"

namespace agent_benches {

namespace {

QLabel* pageText(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    label->setContentsMargins(24, 24, 24, 24);
    return label;
}

QWidget* pageProgress(QWidget* parent) {
    auto* box = new QWidget(parent);
    auto* column = new QVBoxLayout(box);
    column->addStretch(1);
    column->addWidget(new framework::CircularSpinner(28, {}, box), 0, Qt::AlignCenter);
    column->addStretch(1);
    return box;
}

}  // namespace

using zareve_page::isArchived;
using zareve_page::settle;

// ---- artifact workspace ----

void ZareveBenchWorkbenchPage::_observeArtifactWorkspace(
    const std::shared_ptr<ZareveBenchRuntime>& runtime) {
    ZareveBenchDraftController* drafts = runtime->draftController();
    if (_observedDrafts == drafts) return;
    _detachArtifactWorkspace();
    _observedDrafts = drafts;
    _draftsListener = connect(drafts, &ZareveBenchDraftController::changed, this,
                              &ZareveBenchWorkbenchPage::_refreshArtifactWorkspace);
    _refreshArtifactWorkspace();
}

void ZareveBenchWorkbenchPage::_refreshArtifactWorkspace() {
    auto* drafts = qobject_cast<ZareveBenchDraftController*>(_observedDrafts.data());
    _unsavedDraft.mark(drafts && drafts->unsaved());
    if (!_artifacts) return;
    if (!drafts) {
        _artifacts->update(0, std::nullopt, true);
        return;
    }
    std::optional<ZareveAuthoringEditor> editor;
    if (drafts->editor()) editor = *drafts->editor();
    _artifacts->update(drafts->openCount(), std::move(editor), !drafts->unsaved());
}

void ZareveBenchWorkbenchPage::_detachArtifactWorkspace() {
    disconnect(_draftsListener);
    _observedDrafts.clear();
    _unsavedDraft.clear();
}

// ---- host answers ----

void ZareveBenchWorkbenchPage::loadFileTree() {
    if (!_runtime) return;
    const quint64 id = ++_fileTreeId;
    _fileTree = ZarevePending<ZareveLibraryFileTree>{};
    framework::bindTo(
        this, settle(_host->listFiles(_runtime->binding())),
        [this, id](ZarevePending<ZareveLibraryFileTree> tree) {
            if (id != _fileTreeId) return;
            _fileTree = std::move(tree);
            rebuild();
        },
        QStringLiteral("Library files"));
}

void ZareveBenchWorkbenchPage::loadOverview() {
    if (!_selected) return;
    const quint64 id = ++_overviewId;
    _overview = ZarevePending<ZareveLibraryOverview>{};
    framework::bindTo(
        this, settle(_host->loadOverview(*_selected)),
        [this, id](ZarevePending<ZareveLibraryOverview> overview) {
            if (id != _overviewId) return;
            _overview = std::move(overview);
            refreshOutputPane();
        },
        QStringLiteral("Library overview"));
}

// ---- files ----

void ZareveBenchWorkbenchPage::_openFile(const ZareveLibraryFileNode& node) {
    if (node.isDirectory) return;
    _openedFile = node;
    _centerTab = ZareveCenterTab::file;
    rebuild();
    velmora::WorkspaceFile file;
    file.id = node.relativePath;
    file.name = node.name;
    file.path = node.absolutePath;
    // The kind of the file, for the preview's type label.
    if (const std::optional<QString> extension = file.extension())
        file.type = velmora::WorkspaceFile::inferTypeFromExtension(*extension);
    _preview->_openFile(file);
}

void ZareveBenchWorkbenchPage::_selectCenterTab(ZareveCenterTab tab) {
    _centerTab = tab;
    refreshCenterPane();
}

void ZareveBenchWorkbenchPage::_showImportDialog() {
    if (!_runtime || !_imports) return;
    auto* dialog = new ZareveImportDialog(
        _imports, [this](QStringList ids) { return buildApprovedLocked(std::move(ids)); }, this);
    dialog->setLayerIfWindowShownKeepingSize();
    // A layer belongs to the window; its build reaches this page, so it closes with the page.
    framework::endWith(this, dialog, [dialog] { dialog->reject(); });
    framework::fireAndForget(
        [](QDialog* d) -> QCoro::Task<> { co_await velmora::openAndAwait(d); }(dialog),
        QStringLiteral("Import dialog"));
}

// ---- layout ----

void ZareveBenchWorkbenchPage::dropChatPanel() {
    if (!_chatPanel) return;
    // The panel reads the runtime's stores: it goes before the runtime is released.
    _mainStack->removeWidget(_chatPanel);
    delete std::exchange(_chatPanel, nullptr);
    _chatRuntime.reset();
}

void ZareveBenchWorkbenchPage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    _ensureSplitController(_body->contentsRect().width() - 16);
}

void ZareveBenchWorkbenchPage::disposeSplit() {
    if (!_mainSplit) return;
    for (QWidget* pane : {_treePane, _centerPane, _mainPane}) {
        if (!pane) continue;
        pane->hide();
        pane->setParent(this);
    }
    delete std::exchange(_mainSplit, nullptr);
    _layoutKey.reset();
}

void ZareveBenchWorkbenchPage::_ensureSplitController(double width) {
    if (_disposed) return;
    const bool withPreview = _openedFile.has_value() || _selectedReview.has_value() ||
                             _artifacts->snapshot().has_value();
    const std::optional<ZareveSplitPlan> plan = zareveMainSplitPlan(width, withPreview);
    if (!plan) return;
    if (_mainSplit && _layoutKey == plan->layoutKey) return;
    disposeSplit();
    _layoutKey = plan->layoutKey;
    _mainSplit = new QSplitter(Qt::Horizontal, _body);
    _mainSplit->setObjectName(QStringLiteral("zareveMainSplit"));
    _mainSplit->setChildrenCollapsible(false);
    _mainSplit->setHandleWidth(1);
    QList<int> sizes;
    for (const ZareveSplitArea& area : plan->areas) {
        QWidget* pane = area.id == QLatin1String("zareve-file-tree")      ? _treePane
                        : area.id == QLatin1String("zareve-file-preview") ? _centerPane
                                                                          : _mainPane;
        pane->setObjectName(area.id);
        pane->setMinimumWidth(int(area.minimum));
        _mainSplit->addWidget(pane);
        pane->show();
        sizes.append(int(std::max(area.minimum, area.size)));
    }
    _mainSplit->setSizes(sizes);
    _mainSplit->setStretchFactor(int(plan->areas.size()) - 1, 1);
    _bodyLayout->addWidget(_mainSplit);
    // Made after the page was shown, it is hidden until shown itself.
    _mainSplit->show();
}

QWidget* ZareveBenchWorkbenchPage::buildTreePane() {
    auto* pane = new QWidget(this);
    auto* column = new QVBoxLayout(pane);
    column->setContentsMargins(8, 8, 8, 8);
    _treeTitle = new framework::ElidedLabel(QString(), 1, pane);
    QFont bold = _treeTitle->font();
    bold.setBold(true);
    _treeTitle->setFont(bold);
    _treeStack = new QStackedWidget(pane);
    _treeMessage = pageText(QString(), _treeStack);
    _treeStack->addWidget(_treeMessage);
    _treeStack->addWidget(pageProgress(_treeStack));
    _tree = new ZareveFileTreeView([this](const ZareveLibraryFileNode& node) { _openFile(node); },
                                   _treeStack);
    _treeStack->addWidget(_tree);
    auto* files = new QWidget(pane);
    auto* filesColumn = new QVBoxLayout(files);
    filesColumn->setContentsMargins(0, 0, 0, 0);
    filesColumn->addWidget(_treeTitle);
    filesColumn->addWidget(_treeStack, 1);
    files->setObjectName(QStringLiteral("zareve-left-files"));
    files->setMinimumHeight(340);
    _reviewList = new ZareveReviewBatchList(
        [this](const ZareveSourceReviewBatch& batch) { _selectReviewBatch(batch); }, pane);
    _reviewList->setObjectName(QStringLiteral("zareve-left-reviews"));
    _reviewList->setMinimumHeight(100);
    _leftSplit = new QSplitter(Qt::Vertical, pane);
    _leftSplit->setChildrenCollapsible(false);
    _leftSplit->addWidget(files);
    _leftSplit->addWidget(_reviewList);
    _leftSplit->setStretchFactor(1, 1);
    column->addWidget(_leftSplit, 1);
    return pane;
}

QWidget* ZareveBenchWorkbenchPage::buildCenterPane() {
    auto* pane = new QWidget(this);
    auto* column = new QVBoxLayout(pane);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    _tabBar = new QTabBar(pane);
    _tabBar->setExpanding(false);
    _tabBar->setUsesScrollButtons(true);
    _tabBar->setDocumentMode(true);
    column->addWidget(_tabBar);
    _centerStack = new QStackedWidget(pane);
    column->addWidget(_centerStack, 1);

    _filePane = new QWidget(_centerStack);
    auto* fileColumn = new QVBoxLayout(_filePane);
    fileColumn->setContentsMargins(0, 0, 0, 0);
    _fileStack = new QStackedWidget(_filePane);
    _fileMessage =
        pageText(QStringLiteral("从左侧目录选择文件，查看或编辑知识库内容。"), _fileStack);
    _fileStack->addWidget(_fileMessage);
    _preview = new velmora::FilePreviewPanel({}, _fileStack);
    _fileStack->addWidget(_preview);
    fileColumn->addWidget(_fileStack);
    _centerStack->addWidget(_filePane);

    _outputPane = new QWidget(_centerStack);
    auto* outputColumn = new QVBoxLayout(_outputPane);
    auto* outputTitle = new QLabel(QStringLiteral("产出物"), _outputPane);
    QFont bold = outputTitle->font();
    bold.setBold(true);
    outputTitle->setFont(bold);
    outputColumn->addWidget(outputTitle);
    _outputStack = new QStackedWidget(_outputPane);
    auto* scroll = new QScrollArea(_outputStack);
    _overviewScroll = scroll;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    _outputMessage = new QLabel(scroll);
    _outputMessage->setTextFormat(Qt::PlainText);
    _outputMessage->setWordWrap(true);
    _outputMessage->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    _outputMessage->setTextInteractionFlags(Qt::TextSelectableByMouse);
    scroll->setWidget(_outputMessage);
    _outputStack->addWidget(scroll);
    outputColumn->addWidget(_outputStack, 1);
    _centerStack->addWidget(_outputPane);

    ZareveSourceReviewPane::Callbacks review;
    review.onDecide = [this](const ZareveSourceReviewItem& item,
                             ZareveSourceReviewDecision decision) {
        framework::fireAndForget(_decideSource(item, decision), QStringLiteral("Source decision"));
    };
    review.onOpen = [this](const ZareveSourceReviewItem& item) {
        if (_selectedReview)
            framework::fireAndForget(_openSourceReviewItem(*_selectedReview, item),
                                     QStringLiteral("Source review"));
    };
    review.onFreeze = [this] {
        framework::fireAndForget(_freezeApproved(), QStringLiteral("Approved freeze"));
    };
    review.onNormalize = [this] {
        framework::fireAndForget(_startApprovedNormalize(), QStringLiteral("Approved normalize"));
    };
    _reviewPane = new ZareveSourceReviewPane(std::move(review), _centerStack);
    _centerStack->addWidget(_reviewPane);
    ZareveLandedDataPane::Callbacks landed;
    landed.onBuild = [this] {
        framework::fireAndForget(_buildLocalZareveDatabase(), QStringLiteral("Local build"));
    };
    landed.onOpenImport = [this](const ZareveImportedDocumentSummary& summary) {
        _openImportedFile(summary);
    };
    landed.onOpenSource = [this](const ZareveSourceReviewBatch& batch,
                                 const ZareveSourceReviewItem& item) {
        framework::fireAndForget(_openSourceReviewItem(batch, item),
                                 QStringLiteral("Source review"));
    };
    _landedPane = new ZareveLandedDataPane(std::move(landed), _centerStack);
    _centerStack->addWidget(_landedPane);

    connect(_tabBar, &QTabBar::tabBarClicked, this, [this](int index) {
        const QList<ZareveCenterTab> tabs = centerTabs();
        if (index >= 0 && index < tabs.size()) _selectCenterTab(tabs.at(index));
    });
    connect(_tabBar, &QTabBar::currentChanged, this, [this](int index) {
        const QList<ZareveCenterTab> tabs = centerTabs();
        if (index >= 0 && index < tabs.size() && tabs.at(index) != _centerTab)
            _selectCenterTab(tabs.at(index));
    });
    return pane;
}

QWidget* ZareveBenchWorkbenchPage::buildMainPane() {
    auto* pane = new QWidget(this);
    auto* column = new QVBoxLayout(pane);
    column->setContentsMargins(0, 0, 0, 0);
    _mainStack = new QStackedWidget(pane);
    _mainMessage = pageText(QString(), _mainStack);
    _mainStack->addWidget(_mainMessage);
    _mainProgress = pageProgress(_mainStack);
    _mainStack->addWidget(_mainProgress);
    column->addWidget(_mainStack);
    return pane;
}

void ZareveBenchWorkbenchPage::rebuild() {
    if (_disposed) return;
    refreshAppBar();
    {
        const PaneFocusKeeper focus(this);
        if (_layoutKey) {
            const bool withPreview = _openedFile.has_value() || _selectedReview.has_value() ||
                                     _artifacts->snapshot().has_value();
            if (*_layoutKey != zareveSplitLayoutKey(withPreview)) disposeSplit();
        }
        _ensureSplitController(_body->contentsRect().width() - 16);
    }
    refreshTreePane();
    refreshCenterPane();
    refreshMainPane();
    Q_EMIT rebuilt();
}

void ZareveBenchWorkbenchPage::refreshAppBar() {
    _title->setText(_selected ? _selected->library.name() : QStringLiteral("Zareve 工作台"));
    _importButton->setEnabled(_runtime != nullptr);
}

void ZareveBenchWorkbenchPage::refreshTreePane() {
    _reviewList->setBatches(
        _reviews && _reviews->value ? *_reviews->value : QList<ZareveSourceReviewBatch>(),
        _selectedReview ? std::optional(_selectedReview->batchId) : std::nullopt);
    _treeTitle->setVisible(false);
    if (!_selected) {
        _treeMessage->setText(QStringLiteral("请从右上角“我的知识库”中新建或选择知识库。"));
        _treeStack->setCurrentWidget(_treeMessage);
        return;
    }
    if (!_fileTree || _fileTree->loading) {
        _treeStack->setCurrentIndex(1);
        return;
    }
    if (!_fileTree->value) {
        _treeMessage->setText(
            QStringLiteral("无法读取知识库目录：") +
            (_fileTree->error.isEmpty() ? QStringLiteral("unknown") : _fileTree->error));
        _treeStack->setCurrentWidget(_treeMessage);
        return;
    }
    _treeTitle->setFullText(_selected->library.name());
    _treeTitle->setVisible(true);
    // Only a new listing rebuilds the tree, so expanded folders stay expanded.
    if (_treeShownId != _fileTreeId) {
        _treeShownId = _fileTreeId;
        _tree->setTree(_fileTree->value->root);
    }
    _tree->setSelectedPath(_openedFile ? std::optional(_openedFile->relativePath) : std::nullopt);
    _treeStack->setCurrentWidget(_tree);
}

void ZareveBenchWorkbenchPage::refreshCenterPane() {
    const QList<ZareveCenterTab> tabs = centerTabs();
    {
        const QSignalBlocker block(_tabBar);
        while (_tabBar->count() > 0) _tabBar->removeTab(0);
        for (ZareveCenterTab tab : tabs) _tabBar->addTab(zareveCenterTabLabel(tab));
        const int index = std::max<int>(0, int(tabs.indexOf(_centerTab)));
        _tabBar->setCurrentIndex(index);
    }
    const ZareveCenterTab shown = tabs.at(std::max<int>(0, int(tabs.indexOf(_centerTab))));
    if (shown == ZareveCenterTab::file) {
        _preview->setRoots(velmora::AttachmentRoots{
            _runtime ? QStringList{_runtime->binding().workspacePath()} : QStringList()});
        if (_runtime) {
            const std::shared_ptr<ZareveBenchHost> host = _host;
            const ZareveBenchWorkspaceBinding binding = _runtime->binding();
            _preview->setSaveHandler(
                [host, binding](velmora::WorkspaceFile file, QString content) -> QCoro::Task<> {
                    auto saving = host->saveFile(binding, std::move(content), file.id);
                    co_await std::move(saving);
                });
        } else {
            _preview->setSaveHandler({});
        }
        _fileStack->setCurrentWidget(_openedFile ? static_cast<QWidget*>(_preview) : _fileMessage);
        _centerStack->setCurrentWidget(_filePane);
    } else if (shown == ZareveCenterTab::sourceData) {
        ZareveLandedData data;
        data.hasReviewStore = _reviewStore != nullptr;
        data.hasImports = _imports != nullptr;
        data.loading = (_reviewStore && (!_reviews || _reviews->loading)) ||
                       (_imports && _imports->isLoading());
        if (_reviews && _reviews->value) data.reviews = *_reviews->value;
        if (_imports && _imports->imports()) data.imports = *_imports->imports();
        data.details = _sourceDetails;
        data.hasRuntime = _runtime != nullptr;
        data.building = _building;
        data.databaseStatus = _localDatabaseStatus;
        _landedPane->setData(data);
        _centerStack->setCurrentWidget(_landedPane);
    } else if (shown == ZareveCenterTab::sourceReview && _selectedReview) {
        _reviewPane->setBatch(*_selectedReview, _reviewStore != nullptr,
                              _approvedSets.contains(_selectedReview->batchId),
                              _runtime && _runtime->genericSourceNormalizeLauncher(),
                              _sourceDetails);
        _centerStack->setCurrentWidget(_reviewPane);
    } else {
        refreshOutputPane();
        _centerStack->setCurrentWidget(_outputPane);
    }
}

void ZareveBenchWorkbenchPage::refreshOutputPane() {
    if (_disposed) return;
    _outputStack->setCurrentWidget(_overviewScroll);
    if (!_runtime) {
        _outputMessage->setText(QStringLiteral("选择可用知识库后，可在此查看本地草稿。"));
        return;
    }
    ZareveBenchDraftController* drafts = _runtime->draftController();
    if (const std::optional<ZareveArtifactWorkspaceSnapshot> snapshot = _artifacts->snapshot()) {
        if (!_artifactView) {
            ZareveArtifactWorkspaceView::Inputs inputs;
            inputs.controller = _artifacts;
            inputs.saveLocal = [this]() -> QCoro::Task<> {
                if (_persistence) return _persistence->saveLocal();
                return _runtime->draftController()->saveLocal();
            };
            inputs.confirmSync = [this]() -> QCoro::Task<> { return _confirmSyncPlan(); };
            _artifactView = new ZareveArtifactWorkspaceView(std::move(inputs), _outputStack);
            _outputStack->addWidget(_artifactView);
        }
        _artifactView->setPersistence(_persistence);
        _artifactView->refresh(*snapshot, drafts->unsaved());
        _outputStack->setCurrentWidget(_artifactView);
        return;
    }
    QString text;
    if (!_overview) {
        text = QStringLiteral("当前宿主尚未提供知识库浏览能力。");
    } else if (_overview->loading) {
        text = QStringLiteral("正在加载…");
    } else if (!_overview->value) {
        text = QStringLiteral("知识库预览不可用：") +
               (_overview->error.isEmpty() ? QStringLiteral("unknown") : _overview->error);
    } else {
        const ZareveLibraryOverview& o = *_overview->value;
        QStringList lines{o.releaseId, o.profileLabel};
        if (o.artifactPath) lines.append(QStringLiteral("制品：") + *o.artifactPath);
        lines.append(QStringLiteral("资料 ") + QString::number(o.resourceCount) +
                     QStringLiteral(" 条 · 证据 ") + QString::number(o.evidenceDocumentCount) +
                     QStringLiteral(" 条"));
        lines.append(QStringLiteral("关系 ") + QString::number(o.relationCount) +
                     QStringLiteral(" 条"));
        for (const auto& [type, count] : o.resourceTypeCounts)
            lines.append(type + QStringLiteral("：") + QString::number(count));
        lines.append(QStringLiteral("资料预览"));
        for (const ZareveLibraryResourceSummary& r : o.resources.mid(0, 12)) {
            const bool blank = !r.summary || r.summary->trimmed().isEmpty();
            lines.append(
                r.name + QStringLiteral("\n  ") +
                (blank ? r.resourceType + QStringLiteral(" · ") + r.resourceId : *r.summary));
        }
        if (!o.evidence.isEmpty()) {
            lines.append(QStringLiteral("来源 / 证据预览"));
            for (const ZareveLibraryEvidenceSummary& e : o.evidence.mid(0, 8))
                lines.append(e.title + QStringLiteral("\n  ") + e.evidenceType +
                             (e.publicationYear
                                  ? QStringLiteral(" · ") + QString::number(*e.publicationYear)
                                  : QString()));
        }
        text = lines.join(QLatin1Char('\n'));
    }
    const QString draftError = drafts->errorCode();
    if (!draftError.isEmpty()) text += QStringLiteral("\n无法打开草稿：") + draftError;
    _outputMessage->setText(text);
}

void ZareveBenchWorkbenchPage::refreshMainPane() {
    if (_disposed || !_mainStack) return;
    auto showText = [this](const QString& text) {
        _mainMessage->setText(text);
        _mainStack->setCurrentWidget(_mainMessage);
    };
    if (!_selected) return showText(QStringLiteral("请新建或选择一个知识库。"));
    if (isArchived(*_selected) || !_selected->launchable)
        return showText(_selected->library.name() + QLatin1Char('\n') + _selected->statusText);
    if (!_launch || *_launch == LaunchState::pending) {
        _mainStack->setCurrentWidget(_mainProgress);
        return;
    }
    if (*_launch == LaunchState::failed || !_runtime)
        return showText(QStringLiteral("此知识库无法启动：") +
                        (_launchError.isEmpty() ? QStringLiteral("unknown") : _launchError));

    velmora::CoreWorkspacePanelInputs inputs;
    inputs.messageStore = _runtime->messageStore();
    inputs.agentExecutionStore = _runtime->agentExecutionStore();
    inputs.sessionManager = _runtime->sessionManager().get();
    inputs.scenarioController = _scenarioController;
    inputs.debugSkillScope = velmora::DebugSkillScope::all;
    inputs.showHeader = true;
    inputs.showInputArea = true;
    inputs.onSend = [this](QString text) -> QCoro::Task<> { return _send(std::move(text)); };
    inputs.onClear = [this] { _clearChat(); };
    if (!_chatPanel || _chatRuntime != _runtime) {
        dropChatPanel();
        _chatRuntime = _runtime;
        ZareveTaskInputCard::Services card;
        card.launcher = _launcher;
        card.recorder = _runtime->batchRecorder();
        card.onAdjust = [this] {
            framework::fireAndForget(_openTaskPlanner(), QStringLiteral("Task planner"));
        };
        card.onReset = [this] {
            framework::fireAndForget(_resetTaskForLibrary(), QStringLiteral("Task reset"));
        };
        card.onPreset = [this](const ZareveTaskPreset& preset) { _activatePreset(preset); };
        card.onExpandedChanged = [this](bool expanded) {
            _taskInputExpanded = expanded;
            refreshMainPane();
        };
        card.production.hasNormalizeLauncher = _runtime->normalizeLauncher() != nullptr;
        card.production.normalizeUnavailableReason = _runtime->normalizeUnavailableReason();
        card.production.onStartNormalize = [this] {
            framework::fireAndForget(_startProductionNormalize(),
                                     QStringLiteral("Normalize start"));
        };
        card.production.onOpenNormalizedOutput = [this] { _openNormalizedOutput(); };
        card.production.onOpenReviewTemplate = [this] { _openReviewTemplate(); };
        _taskCard = new ZareveTaskInputCard(std::move(card), _selected->library);
    }
    inputs.inputAccessory = _taskCard;
    inputs.inputAccessoryScrollable = false;
    if (!_chatPanel) {
        _chatPanel = new velmora::CoreWorkspacePanel(std::move(inputs), _chatServices, _mainStack);
        _mainStack->addWidget(_chatPanel);
    } else {
        _chatPanel->setInputs(std::move(inputs));
    }
    if (_taskCard) _taskCard->refresh(_taskInputExpanded, _chineseDiagnostics);
    if (velmora::SmartInputArea* input = _chatPanel->inputArea())
        input->field()->setPlaceholderText(_launcher->hasPlan()
                                               ? QStringLiteral("补充任务范围或开始执行")
                                               : QStringLiteral("先创建一个资料任务"));
    _mainStack->setCurrentWidget(_chatPanel);
}

}  // namespace agent_benches
