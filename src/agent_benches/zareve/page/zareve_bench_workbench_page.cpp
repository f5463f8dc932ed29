#include "agent_benches/zareve/page/zareve_bench_workbench_page.h"

#include <QCoroTask>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QObject>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QSplitter>
#include <QStackedWidget>
#include <QTabBar>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>
#include <exception>
#include <optional>

#include "agent_benches/agent_benches_logging.h"
#include "agent_benches/pane_focus_keeper.h"
#include "agent_benches/zareve/authoring/zareve_authoring_persistence.h"
#include "agent_benches/zareve/authoring/zareve_authoring_runtime.h"
#include "agent_benches/zareve/page/zareve_artifact_workspace_view.h"
#include "agent_benches/zareve/page/zareve_create_library_dialog.h"
#include "agent_benches/zareve/page/zareve_file_tree_view.h"
#include "agent_benches/zareve/page/zareve_import_dialog.h"
#include "agent_benches/zareve/page/zareve_import_list.h"
#include "agent_benches/zareve/page/zareve_landed_data_pane.h"
#include "agent_benches/zareve/page/zareve_library_menu_dialog.h"
#include "agent_benches/zareve/page/zareve_review_batch_list.h"
#include "agent_benches/zareve/page/zareve_source_review_dialog.h"
#include "agent_benches/zareve/page/zareve_source_review_pane.h"
#include "agent_benches/zareve/page/zareve_task_input_card.h"
#include "agent_benches/zareve/page/zareve_task_planner_dialog.h"
#include "agent_benches/zareve/production/zareve_production_batch_recorder.h"
#include "agent_benches/zareve/production/zareve_production_normalize_launcher.h"
#include "agent_benches/zareve/production/zareve_production_normalize_monitor.h"
#include "agent_benches/zareve/sources/zareve_source_provider_router.h"
#include "agent_benches/zareve/sources/zareve_source_review.h"
#include "agent_benches/zareve/zareve_artifact_workspace.h"
#include "agent_benches/zareve/zareve_bench_bootstrap.h"
#include "agent_benches/zareve/zareve_bench_host.h"
#include "agent_benches/zareve/zareve_task_launcher.h"
#include "framework/config/application.h"
#include "framework/core/errors.h"
#include "framework/core/json/json.h"
#include "framework/platform/async_mutex.h"
#include "framework/platform/atomic_file.h"
#include "framework/platform/circular_spinner.h"
#include "framework/platform/confirm_dialog.h"
#include "framework/platform/elided_label.h"
#include "framework/platform/fire_and_forget.h"
#include "framework/platform/kit_icon.h"
#include "framework/platform/owner_bound.h"
#include "framework/screen/background/background_glow.h"
#include "framework/theme/app_theme.h"
#include "framework/widgets/back_arrow_button.h"
#include "framework/widgets/dialogs.h"
#include "velmora/core/scenario/runtime/scenario_runtime_controller.h"
#include "velmora/core/toolbox/tool_manager.h"
#include "velmora/services/sandbox/sandbox_scope.h"
#include "velmora/stores/message_store.h"
#include "velmora/widgets/common/dialog_answer.h"
#include "velmora/widgets/core/core_workspace_panel.h"
#include "velmora/widgets/input/smart_input_area.h"
#include "velmora/widgets/input/smart_input_field.h"
#include "velmora/widgets/resource/file_preview_panel.h"

namespace agent_benches {

namespace {

// The value of `task` while `owner` lives; none once it is gone.
template <class T>
QCoro::Task<std::optional<T>> whileShown(QObject* owner, QCoro::Task<T> task) {
    std::optional<T> value;
    co_await framework::bindAwait(owner, std::move(task), [&value](T v) { value = std::move(v); });
    co_return value;
}
QCoro::Task<bool> whileShown(QObject* owner, QCoro::Task<> task) {
    bool shown = false;
    co_await framework::bindAwait(owner, std::move(task), [&shown] { shown = true; });
    co_return shown;
}

// A host answer as a pending value: never throws.
template <class T>
QCoro::Task<ZarevePending<T>> settle(QCoro::Task<T> task) {
    ZarevePending<T> out;
    out.loading = false;
    try {
        out.value = co_await std::move(task);
    } catch (...) {
        out.error = framework::errorText(std::current_exception());
    }
    co_return out;
}

bool isArchived(const ZareveBenchLibrary& library) {
    return library.library.lifecycle() == ZareveLibraryLifecycle::archived;
}

// Releases a runtime, holding it until its release ends.
QCoro::Task<> disposeRuntime(std::shared_ptr<ZareveBenchRuntime> runtime) {
    auto disposing = runtime->dispose();
    co_await std::move(disposing);
}
void releaseRuntime(std::shared_ptr<ZareveBenchRuntime> runtime) {
    framework::fireAndForget(disposeRuntime(std::move(runtime)), QStringLiteral("Bench dispose"));
}

// Launches a library; a launch whose page went meanwhile is disposed at once.
struct LaunchResult {
    std::shared_ptr<ZareveBenchRuntime> runtime;
    QString error;
};
QCoro::Task<LaunchResult> launchFor(std::shared_ptr<ZareveBenchBootstrap> bootstrap,
                                    ZareveBenchLibrary library, QPointer<QObject> page) {
    LaunchResult result;
    try {
        auto launching = bootstrap->launch(std::move(library));
        result.runtime = co_await std::move(launching);
    } catch (...) {
        result.error = framework::errorText(std::current_exception());
    }
    if (!page && result.runtime) {
        releaseRuntime(result.runtime);
        result.runtime.reset();
    }
    co_return result;
}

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

// A build failure as the user reads it: the Chinese text of each refusal the build gives. A
// folder or file that cannot be read or written is named by what went wrong; its path, which
// holds the user's home, goes to the log only.
QString zareveBuildFailureText(const QString& error) {
    static const QHash<QString, QString> kTexts = {
        {QStringLiteral("zareve_import.no_approved_items"),
         QStringLiteral("暂无待构建的已审核资料")},
        {QStringLiteral("zareve_import.approval_required"),
         QStringLiteral("有导入资料尚未审核通过，请先审核")},
        {QStringLiteral("zareve_import.not_found"),
         QStringLiteral("导入资料已被移除，请刷新后重试")},
        {QStringLiteral("zareve_import.invalid_id"), QStringLiteral("导入资料编号无效")},
        {QStringLiteral("zareve_bench.library_not_found"), QStringLiteral("未找到当前知识库")},
        {QStringLiteral("zareve_bench.runtime_unavailable"),
         QStringLiteral("知识库尚未就绪，请稍后重试")},
    };
    if (const auto found = kTexts.constFind(error); found != kTexts.constEnd()) return *found;
    if (error.startsWith(u"cannot ") || error.startsWith(u"manifest.json")) {
        qCWarning(lcAgentBenches) << "Knowledge-library build failed:" << error;
        return QStringLiteral("知识库文件夹无法读写（磁盘已满或没有写入权限）");
    }
    return error;
}

// The host's build of the approved imports as a task that answers true.
QCoro::Task<bool> buildApprovedTask(std::shared_ptr<ZareveBenchHost> host,
                                    ZareveBenchWorkspaceBinding binding, QStringList ids) {
    auto building = host->buildApproved(std::move(binding), std::move(ids));
    co_await std::move(building);
    co_return true;
}

QCoro::Task<bool> buildThenTrue(QCoro::Task<> build) {
    co_await std::move(build);
    co_return true;
}

// Sends one bench message and waits for the agent's turn; the runtime is held meanwhile.
QCoro::Task<> sendBenchTurn(std::shared_ptr<ZareveBenchRuntime> runtime,
                            std::optional<ZareveTaskPlan> plan, QString prompt, QString input) {
    if (plan) {
        // Named: g++ 12 destroys a temporary of a co_await expression twice when it throws.
        const QString batchId = QStringLiteral("batch-") + plan->task.spec().taskId();
        auto beginning = runtime->batchRecorder()->begin(batchId, plan->task.spec().goal(),
                                                         plan->task.spec().libraryId());
        co_await std::move(beginning);
    }
    Json metadata = Json::object();
    metadata["hiddenFromChat"] = true;
    metadata["messagePurpose"] = "zareveTaskProtocol";
    metadata["displayContent"] = input.toStdString();
    auto sending =
        runtime->messageStore()->sendMessageWithMetadata(std::move(prompt), std::move(metadata));
    co_await std::move(sending);
}

}  // namespace

ZareveBenchWorkbenchPage::ZareveBenchWorkbenchPage(std::shared_ptr<ZareveBenchBootstrap> bootstrap,
                                                   std::shared_ptr<ZareveBenchHost> host,
                                                   std::optional<QString> initialLibraryId,
                                                   velmora::ChatPanelServices chat, QWidget* parent)
    : QWidget(parent),
      _bootstrap(std::move(bootstrap)),
      _host(std::move(host)),
      _chatServices(std::move(chat)),
      _initialLibraryId(std::move(initialLibraryId)),
      _scenarioController(new velmora::ScenarioRuntimeController(this)),
      _launcher(new ZareveTaskLauncherController(this)),
      _artifacts(new ZareveArtifactWorkspaceController(this)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* bar = new QWidget(this);
    auto* barRow = new QHBoxLayout(bar);
    barRow->setContentsMargins(16, 8, 12, 8);
    // Shown only when the page was pushed over another one.
    barRow->addWidget(new framework::BackArrowButton(bar));
    _title = new QLabel(bar);
    QFont titleFont = _title->font();
    titleFont.setBold(true);
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.25);
    _title->setFont(titleFont);
    barRow->addWidget(_title, 1);
    const QColor iconColor = framework::AppTheme::tokens().scheme.primary;
    _importButton = new QPushButton(framework::kitIcon(QStringLiteral("upload"), iconColor, 18),
                                    QStringLiteral("导入数据"), bar);
    barRow->addWidget(_importButton);
    barRow->addSpacing(8);
    _libraryButton =
        new QPushButton(framework::kitIcon(QStringLiteral("folder_special"), iconColor, 18),
                        QStringLiteral("我的知识库"), bar);
    barRow->addWidget(_libraryButton);
    column->addWidget(bar);

    _body = new framework::BackgroundGlow(this);
    _bodyLayout = new QVBoxLayout(_body);
    _bodyLayout->setContentsMargins(8, 8, 8, 8);
    column->addWidget(_body, 1);

    _treePane = buildTreePane();
    _centerPane = buildCenterPane();
    _mainPane = buildMainPane();
    for (QWidget* pane : {_treePane, _centerPane, _mainPane}) pane->hide();

    connect(_importButton, &QPushButton::clicked, this,
            &ZareveBenchWorkbenchPage::_showImportDialog);
    connect(_libraryButton, &QPushButton::clicked, this, [this] {
        framework::fireAndForget(_showLibraryMenu(), QStringLiteral("Library menu"));
    });
    connect(_artifacts, &ZareveArtifactWorkspaceController::changed, this,
            &ZareveBenchWorkbenchPage::rebuild);
    connect(_launcher, &ZareveTaskLauncherController::changed, this,
            &ZareveBenchWorkbenchPage::refreshMainPane);
    rebuild();
    initState();
}

ZareveBenchWorkbenchPage::~ZareveBenchWorkbenchPage() { dispose(); }

void ZareveBenchWorkbenchPage::initState() {
    _planListener = connect(_launcher, &ZareveTaskLauncherController::changed, this,
                            &ZareveBenchWorkbenchPage::_persistTaskPlan);
    framework::fireAndForget(_reloadCatalog(_initialLibraryId),
                             QStringLiteral("Library catalogue"));
}

void ZareveBenchWorkbenchPage::dispose() {
    if (std::exchange(_disposed, true)) return;
    releaseBridges();
    _detachArtifactWorkspace();
    dropChatPanel();
    if (_runtime) releaseRuntime(_runtime);
    disconnect(_planListener);
    delete std::exchange(_launcher, nullptr);
    delete std::exchange(_artifacts, nullptr);
    delete std::exchange(_persistence, nullptr);
    disposeSplit();
}

QList<ZareveCenterTab> ZareveBenchWorkbenchPage::centerTabs() const {
    QList<ZareveCenterTab> tabs;
    if (_openedFile) tabs.append(ZareveCenterTab::file);
    if (_selectedReview || _imports) tabs.append(ZareveCenterTab::sourceData);
    if (_selectedReview) tabs.append(ZareveCenterTab::sourceReview);
    tabs.append(ZareveCenterTab::draft);
    return tabs;
}

// ---- catalogue and switching ----

QCoro::Task<> ZareveBenchWorkbenchPage::_reloadCatalog(std::optional<QString> selectLibraryId) {
    std::optional<QList<ZareveBenchLibrary>> listed;
    try {
        auto listing = whileShown(this, _host->listLibraries());
        listed = co_await std::move(listing);
    } catch (...) {
        // A failed listing changes nothing visible.
        qCWarning(lcAgentBenches) << "Library listing (non-fatal):"
                                  << framework::errorText(std::current_exception());
        Q_EMIT switchFinished();
        co_return;
    }
    if (!listed) co_return;
    const std::optional<QString> wanted =
        selectLibraryId
            ? selectLibraryId
            : (_selected ? std::optional(_selected->library.libraryId()) : std::nullopt);
    std::optional<ZareveBenchLibrary> target;
    for (const ZareveBenchLibrary& library : *listed)
        if (wanted && library.library.libraryId() == *wanted) {
            target = library;
            break;
        }
    if (!target)
        for (const ZareveBenchLibrary& library : *listed)
            if (!isArchived(library)) {
                target = library;
                break;
            }
    _libraries = *listed;
    rebuild();
    if (target && (!_selected || _selected->library.libraryId() != target->library.libraryId())) {
        auto switching = _switchTo(*target, false);
        co_await std::move(switching);
        co_return;
    }
    if (!target) {
        _selected.reset();
        rebuild();
    }
    Q_EMIT switchFinished();
}

QCoro::Task<std::optional<ZareveSwitchDraftChoice>>
ZareveBenchWorkbenchPage::_confirmDraftSwitch() {
    framework::ConfirmDialog::Options options;
    options.title = QStringLiteral("切换前处理本地草稿");
    options.message =
        QStringLiteral("当前知识库有未保存草稿。保存后草稿只会保留在当前知识库的本地工作区。");
    options.confirmText = QStringLiteral("保存并切换");
    options.cancelText = QStringLiteral("取消");
    options.alternativeText = QStringLiteral("丢弃并切换");
    auto* dialog = new framework::ConfirmDialog(this, std::move(options));
    dialog->setObjectName(QStringLiteral("zareveDraftSwitchDialog"));
    const int result = co_await velmora::openAndAwaitResult(dialog);
    if (result == QDialog::Accepted) co_return ZareveSwitchDraftChoice::save;
    if (result == framework::ConfirmDialog::alternativeResult)
        co_return ZareveSwitchDraftChoice::discard;
    co_return std::nullopt;
}

QCoro::Task<std::optional<ZareveSwitchDraftChoice>> ZareveBenchWorkbenchPage::_confirmDraftLeave() {
    framework::ConfirmDialog::Options options;
    options.title = QStringLiteral("离开前处理本地草稿");
    options.message = QStringLiteral(
        "当前知识库有未保存草稿，离开后将丢失。保存后草稿保留在当前知识库的本地工作区。");
    options.confirmText = QStringLiteral("保存并离开");
    options.cancelText = QStringLiteral("取消");
    options.alternativeText = QStringLiteral("丢弃并离开");
    options.startOnCancel = true;
    auto* dialog = new framework::ConfirmDialog(this, std::move(options));
    dialog->setObjectName(QStringLiteral("zareveDraftLeaveDialog"));
    const int result = co_await velmora::openAndAwaitResult(dialog);
    if (result == QDialog::Accepted) co_return ZareveSwitchDraftChoice::save;
    if (result == framework::ConfirmDialog::alternativeResult)
        co_return ZareveSwitchDraftChoice::discard;
    co_return std::nullopt;
}

QCoro::Task<bool> ZareveBenchWorkbenchPage::mayLeave() {
    if (_preview->hasUnsavedEdits()) {
        framework::ConfirmOptions options{.startOnCancel = true};
        auto asking = whileShown(
            this, framework::showConfirm(this, QStringLiteral("文件有未保存的修改，确定离开吗？"),
                                         std::move(options)));
        const std::optional<std::optional<bool>> answer = co_await std::move(asking);
        if (!answer || !answer->value_or(false)) co_return false;
    }
    if (!_runtime || !_runtime->draftController()->unsaved()) co_return true;
    auto asking = whileShown(this, _confirmDraftLeave());
    const std::optional<std::optional<ZareveSwitchDraftChoice>> choice = co_await std::move(asking);
    if (!choice || !*choice || **choice == ZareveSwitchDraftChoice::cancel) co_return false;
    if (**choice == ZareveSwitchDraftChoice::save) {
        auto saving = whileShown(this, _runtime->draftController()->saveLocal());
        const bool saved = co_await std::move(saving);
        co_return saved && !_runtime->draftController()->unsaved();
    }
    // Discarded: its files stay, the page may go.
    co_return true;
}

QCoro::Task<> ZareveBenchWorkbenchPage::_switchTo(ZareveBenchLibrary library, bool confirm) {
    if (_selected && _selected->library.libraryId() == library.library.libraryId()) {
        Q_EMIT switchFinished();
        co_return;
    }
    if (confirm && _runtime && _runtime->draftController()->unsaved()) {
        auto asking = whileShown(this, _confirmDraftSwitch());
        std::optional<std::optional<ZareveSwitchDraftChoice>> answer = co_await std::move(asking);
        if (!answer) co_return;
        if (!*answer || **answer == ZareveSwitchDraftChoice::cancel) {
            Q_EMIT switchFinished();
            co_return;
        }
        if (**answer == ZareveSwitchDraftChoice::save) {
            auto saving = whileShown(this, _runtime->draftController()->saveLocal());
            if (!co_await std::move(saving)) co_return;
        } else {
            _runtime->draftController()->discard();
        }
    }
    auto tearing = whileShown(this, tearDownLibrary());
    if (!co_await std::move(tearing)) co_return;

    const quint64 launchId = ++_launchId;
    const bool launches = library.launchable && !isArchived(library);
    _runtime.reset();
    _selected = library;
    _launch = launches ? std::optional(LaunchState::pending) : std::nullopt;
    _launchError.clear();
    loadOverview();
    rebuild();
    if (!launches) {
        Q_EMIT switchFinished();
        co_return;
    }
    auto finishing = finishSwitch(std::move(library), launchId);
    co_await std::move(finishing);
}

QCoro::Task<> ZareveBenchWorkbenchPage::tearDownLibrary() {
    std::shared_ptr<ZareveBenchRuntime> old = std::move(_runtime);
    releaseLibraryPieces(nullptr);
    _launcher->clearForLibrarySwitch();
    _artifacts->update(0, std::nullopt, true);
    _fileTree.reset();
    ++_fileTreeId;
    delete std::exchange(_imports, nullptr);
    _openedFile.reset();
    _reviewStore.reset();
    _reviews.reset();
    ++_reviewsId;
    _selectedReview.reset();
    _sourceDetails.clear();
    _chineseDiagnostics.reset();
    _layoutKey.reset();
    _taskInputExpanded = true;
    _centerTab = ZareveCenterTab::draft;
    disposeSplit();
    dropChatPanel();
    if (old) {
        auto disposing = disposeRuntime(std::move(old));
        co_await std::move(disposing);
    }
}

void ZareveBenchWorkbenchPage::releaseBridges() {
    if (_deliveryBridge) {
        _deliveryBridge->dispose();
        _deliveryBridge.reset();
    }
    if (_failureBridge) {
        _failureBridge->dispose();
        _failureBridge.reset();
    }
}

void ZareveBenchWorkbenchPage::releaseLibraryPieces(
    const std::shared_ptr<ZareveBenchRuntime>& made) {
    releaseBridges();
    delete std::exchange(_persistence, nullptr);
    _detachArtifactWorkspace();
    if (made && made != _runtime) releaseRuntime(made);
}

QCoro::Task<> ZareveBenchWorkbenchPage::finishSwitch(ZareveBenchLibrary library, quint64 launchId) {
    auto launching = whileShown(this, launchFor(_bootstrap, library, QPointer<QObject>(this)));
    std::optional<LaunchResult> launched = co_await std::move(launching);
    if (!launched) co_return;
    std::shared_ptr<ZareveBenchRuntime> runtime = launched->runtime;
    if (launchId != _launchId) {
        // A newer switch owns the page now.
        if (runtime) releaseRuntime(runtime);
        Q_EMIT switchFinished();
        co_return;
    }
    if (!runtime) {
        _launch = LaunchState::failed;
        _launchError = launched->error.isEmpty() ? QStringLiteral("unknown") : launched->error;
        rebuild();
        Q_EMIT switchFinished();
        co_return;
    }
    try {
        _deliveryBridge =
            std::make_unique<ZareveTaskDeliveryBridge>(*runtime->draftController(), *_launcher);
        const QStringList& toolIds = runtime->registeredToolIds();
        _failureBridge = std::make_unique<ZareveTaskFailureBridge>(
            *_launcher, [] {},
            [this](const ZareveChineseSourceBatchDiagnostics& diagnostics) {
                _chineseDiagnostics = diagnostics;
                rebuild();
            },
            QSet<QString>(toolIds.begin(), toolIds.end()));
        _failureBridge->attach(runtime->messageStore().get());
        _observeArtifactWorkspace(runtime);

        const ZareveBenchWorkspaceBinding& binding = runtime->binding();
        const ZareveBenchPersistencePorts& ports = runtime->persistencePorts();
        ZareveAuthoringPersistencePorts persistencePorts;
        persistencePorts.binding = {QString::number(binding.authoring().subject().profileId),
                                    binding.authoring().libraryId(),
                                    ZareveAuthoringHostBinding::kProjectId,
                                    binding.authoring().workspaceId()};
        persistencePorts.drafts = runtime->draftController();
        persistencePorts.isPreviewCurrent = [artifacts = QPointer(_artifacts)] {
            return artifacts && artifacts->isPreviewCurrent();
        };
        persistencePorts.candidateBuild = ports.candidateBuildPort;
        persistencePorts.candidateActivation = ports.candidateActivationPort;
        persistencePorts.remoteSync = ports.remoteSyncPort;
        persistencePorts.ledgerStore = ports.syncLedgerStore;
        persistencePorts.remoteResourceVersions = ports.remoteResourceVersions;
        auto* persistence =
            new ZareveAuthoringPersistenceController(std::move(persistencePorts), this);
        QPointer<ZareveAuthoringPersistenceController> held(persistence);
        auto restoring = whileShown(this, persistence->restore());
        const bool restored = co_await std::move(restoring);
        if (!restored) {
            releaseRuntime(runtime);
            co_return;
        }
        if (launchId != _launchId) {
            delete held.data();
            releaseLibraryPieces(runtime);
            Q_EMIT switchFinished();
            co_return;
        }
        _persistence = persistence;
        connect(_persistence, &ZareveAuthoringPersistenceController::changed, this,
                &ZareveBenchWorkbenchPage::refreshOutputPane);
        _runtime = runtime;
        _launch = LaunchState::ready;
        rebuild();

        auto preparing = whileShown(this, _restoreOrPrepareTask(library));
        if (!co_await std::move(preparing)) co_return;
        if (launchId != _launchId) {
            Q_EMIT switchFinished();
            co_return;
        }
        _reviewStore = std::make_shared<FileZareveSourceReviewStore>(
            library.library.libraryId(), runtime->binding().workspacePath());
        const std::optional<ZareveProductionBatch>& current =
            runtime->batchRecorder()->currentBatch();
        if (current && !current->acceptedSourceRefs().isEmpty()) {
            auto ensuring = whileShown(this, _reviewStore->ensureForBatch(*current));
            if (!co_await std::move(ensuring)) co_return;
        }
        if (launchId != _launchId) {
            Q_EMIT switchFinished();
            co_return;
        }
        reloadReviews();
        framework::fireAndForget(restoreApprovedSets(), QStringLiteral("Approved sets"));
        _imports = new ZareveImportList(_host, runtime->binding(), this);
        connect(_imports, &ZareveImportList::changed, this, &ZareveBenchWorkbenchPage::rebuild);
        loadFileTree();
        _imports->refresh();
        rebuild();
        framework::fireAndForget(_selectDefaultLandedDataTab(runtime),
                                 QStringLiteral("Landed data tab"));
        framework::fireAndForget(_ensureLocalDatabaseCurrent(runtime),
                                 QStringLiteral("Local database upkeep"));
    } catch (...) {
        qCWarning(lcAgentBenches) << "Library open (non-fatal):"
                                  << framework::errorText(std::current_exception());
        releaseLibraryPieces(runtime);
        if (_runtime == runtime) {
            _runtime.reset();
            _launch = LaunchState::failed;
            _launchError = framework::errorText(std::current_exception());
            releaseRuntime(runtime);
            rebuild();
        }
    }
    Q_EMIT switchFinished();
}

QCoro::Task<> ZareveBenchWorkbenchPage::_showLibraryMenu() {
    auto reloading = whileShown(this, _reloadCatalog());
    if (!co_await std::move(reloading)) co_return;
    auto asking = whileShown(
        this, ZareveLibraryMenuDialog::ask(
                  this, _libraries,
                  _selected ? std::optional(_selected->library.libraryId()) : std::nullopt));
    std::optional<std::optional<ZareveLibraryMenuChoice>> choice = co_await std::move(asking);
    if (!choice || !*choice) co_return;
    if ((*choice)->create) {
        auto creating = _createLibrary();
        co_await std::move(creating);
        co_return;
    }
    if ((*choice)->library) {
        auto switching = _switchTo(*(*choice)->library, true);
        co_await std::move(switching);
    }
}

QCoro::Task<> ZareveBenchWorkbenchPage::_createLibrary() {
    auto asking = whileShown(this, ZareveCreateLibraryDialog::ask(this));
    std::optional<std::optional<ZareveBenchLibraryCreationRequest>> request =
        co_await std::move(asking);
    if (!request || !*request) co_return;
    std::optional<QString> createdId;
    try {
        auto creating = whileShown(this, _host->createLibrary(**request));
        std::optional<ZareveBenchLibrary> created = co_await std::move(creating);
        if (!created) co_return;
        createdId = created->library.libraryId();
    } catch (...) {
        framework::Application::toast(QStringLiteral("无法新建知识库：") +
                                      framework::errorText(std::current_exception()));
        co_return;
    }
    // A new library must not drop an unsaved draft unasked.
    if (_runtime && _runtime->draftController()->unsaved()) {
        auto reloading = whileShown(
            this, _reloadCatalog(_selected ? std::optional(_selected->library.libraryId())
                                           : std::nullopt));
        if (!co_await std::move(reloading)) co_return;
        for (const ZareveBenchLibrary& library : _libraries)
            if (library.library.libraryId() == *createdId) {
                auto switching = _switchTo(library, true);
                co_await std::move(switching);
                co_return;
            }
        co_return;
    }
    auto reloading = _reloadCatalog(createdId);
    co_await std::move(reloading);
}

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

// ---- source review and the local database ----

void ZareveBenchWorkbenchPage::reloadReviews() {
    if (!_reviewStore) return;
    const quint64 id = ++_reviewsId;
    _reviews = ZarevePending<QList<ZareveSourceReviewBatch>>{};
    framework::bindTo(
        this, settle(_reviewStore->list()),
        [this, id](ZarevePending<QList<ZareveSourceReviewBatch>> listed) {
            if (id != _reviewsId) return;
            _reviews = std::move(listed);
            framework::fireAndForget(loadSourceDetails(), QStringLiteral("Source details"));
            if (_selectedReview && _reviews->value) {
                for (const ZareveSourceReviewBatch& batch : *_reviews->value)
                    if (batch.batchId == _selectedReview->batchId) _selectedReview = batch;
            }
            rebuild();
        },
        QStringLiteral("Review listing"));
}

QCoro::Task<> ZareveBenchWorkbenchPage::loadSourceDetails() {
    const std::shared_ptr<FileZareveSourceReviewStore> store = _reviewStore;
    if (!store || !_reviews || !_reviews->value) co_return;
    const QList<ZareveSourceReviewBatch> batches = *_reviews->value;
    for (const ZareveSourceReviewBatch& batch : batches) {
        for (const ZareveSourceReviewItem& item : batch.items) {
            if (_sourceDetails.contains(item.source.id)) continue;
            std::optional<std::optional<Json>> details;
            try {
                auto reading = whileShown(this, store->readSourceDetails(item.source));
                details = co_await std::move(reading);
            } catch (...) {
                // Unreadable details show as missing.
                continue;
            }
            if (!details) co_return;
            if (store != _reviewStore) co_return;
            if (*details && (*details)->is_object() && (*details)->contains("hit") &&
                (**details)["hit"].is_object())
                _sourceDetails.insert(item.source.id, (**details)["hit"]);
        }
    }
    refreshCenterPane();
}

std::shared_ptr<framework::AsyncMutex> ZareveBenchWorkbenchPage::buildMutex() {
    const QString id = _selected ? _selected->library.libraryId() : QString();
    std::shared_ptr<framework::AsyncMutex>& mutex = _buildMutexes[id];
    if (!mutex) mutex = std::make_shared<framework::AsyncMutex>();
    return mutex;
}

static QStringList approvedImportIds(const ZareveImportList* imports) {
    QStringList ids;
    if (!imports || !imports->imports()) return ids;
    for (const ZareveImportedDocumentSummary& summary : *imports->imports())
        if (summary.status == ZareveImportStatus::approved) ids.append(summary.importId);
    return ids;
}

QCoro::Task<> ZareveBenchWorkbenchPage::buildApprovedLocked(QStringList ids) {
    const std::shared_ptr<ZareveBenchRuntime> runtime = _runtime;
    if (!runtime) throw framework::StateError(QStringLiteral("zareve_bench.runtime_unavailable"));
    const std::shared_ptr<framework::AsyncMutex> mutex = buildMutex();
    auto locking = mutex->lock();
    framework::AsyncMutex::Guard guard = co_await std::move(locking);
    _building = true;
    rebuild();
    auto building = whileShown(this, settle(buildApprovedTask(_host, runtime->binding(), ids)));
    const std::optional<ZarevePending<bool>> built = co_await std::move(building);
    if (!built) co_return;
    _building = false;
    // A build that succeeded leaves the database current: an earlier failure is no longer true.
    if (built->value && runtime == _runtime)
        _localDatabaseStatus = QStringLiteral("本地 zareve.db 已是最新");
    rebuild();
    if (!built->value) throw framework::StateError(zareveBuildFailureText(built->error));
}

QCoro::Task<> ZareveBenchWorkbenchPage::_buildLocalZareveDatabase() {
    const std::shared_ptr<ZareveBenchRuntime> runtime = _runtime;
    if (!runtime) co_return;
    const QStringList ids = approvedImportIds(_imports);
    auto building = whileShown(this, settle(buildThenTrue(buildApprovedLocked(ids))));
    const std::optional<ZarevePending<bool>> built = co_await std::move(building);
    if (!built) co_return;
    if (!built->value) {
        framework::Application::toast(QStringLiteral("构建 zareve.db 失败：") + built->error);
        rebuild();
        co_return;
    }
    if (runtime == _runtime) {
        if (_imports) _imports->refresh();
        loadFileTree();
        loadOverview();
    }
    framework::Application::toast(
        QStringLiteral("本地 zareve.db 已构建并激活，可在 build/zareve.db 查看。"));
    rebuild();
}

QCoro::Task<> ZareveBenchWorkbenchPage::_ensureLocalDatabaseCurrent(
    std::shared_ptr<ZareveBenchRuntime> runtime) {
    if (_building || !runtime) co_return;
    const std::shared_ptr<framework::AsyncMutex> mutex = buildMutex();
    auto current = whileShown(this, settle(_host->isDatabaseCurrent(runtime->binding())));
    const std::optional<ZarevePending<bool>> checked = co_await std::move(current);
    if (!checked) co_return;
    std::optional<QString> failure;
    if (checked->value && *checked->value) {
        if (runtime == _runtime) {
            _localDatabaseStatus = QStringLiteral("本地 zareve.db 已是最新");
            rebuild();
        }
        co_return;
    }
    if (!checked->value) failure = checked->error;
    QStringList ids;
    if (!failure) {
        auto listing = whileShown(this, settle(_host->listImports(runtime->binding())));
        const std::optional<ZarevePending<QList<ZareveImportedDocumentSummary>>> listed =
            co_await std::move(listing);
        if (!listed) co_return;
        if (runtime != _runtime) co_return;
        if (!listed->value)
            failure = listed->error;
        else
            for (const ZareveImportedDocumentSummary& summary : *listed->value)
                if (summary.status == ZareveImportStatus::approved) ids.append(summary.importId);
    }
    auto locking = mutex->lock();
    framework::AsyncMutex::Guard guard = co_await std::move(locking);
    if (!failure) {
        _building = true;
        _localDatabaseStatus = QStringLiteral("检测到落盘资料变化，正在自动构建 zareve.db…");
        rebuild();
        auto building = whileShown(this, settle(buildApprovedTask(_host, runtime->binding(), ids)));
        const std::optional<ZarevePending<bool>> built = co_await std::move(building);
        if (!built) co_return;
        _building = false;
        if (!built->value) failure = built->error;
    }
    if (runtime != _runtime) {
        _localDatabaseStatus.reset();
        rebuild();
        co_return;
    }
    if (failure) {
        _localDatabaseStatus = QStringLiteral("自动构建失败：") + zareveBuildFailureText(*failure);
    } else {
        _localDatabaseStatus = QStringLiteral("本地 zareve.db 已自动更新");
        if (_imports) _imports->refresh();
        loadOverview();
    }
    rebuild();
}

QCoro::Task<> ZareveBenchWorkbenchPage::_selectDefaultLandedDataTab(
    std::shared_ptr<ZareveBenchRuntime> runtime) {
    if (!runtime) co_return;
    bool hasItems = false;
    if (const std::shared_ptr<FileZareveSourceReviewStore> store = _reviewStore) {
        auto listing = whileShown(this, settle(store->list()));
        const std::optional<ZarevePending<QList<ZareveSourceReviewBatch>>> listed =
            co_await std::move(listing);
        if (!listed) co_return;
        if (listed->value)
            for (const ZareveSourceReviewBatch& batch : *listed->value)
                hasItems = hasItems || !batch.items.isEmpty();
    }
    auto importing = whileShown(this, settle(_host->listImports(runtime->binding())));
    const std::optional<ZarevePending<QList<ZareveImportedDocumentSummary>>> imports =
        co_await std::move(importing);
    if (!imports) co_return;
    hasItems = hasItems || (imports->value && !imports->value->isEmpty());
    if (runtime == _runtime && hasItems && !_openedFile && !_artifacts->snapshot()) {
        _centerTab = ZareveCenterTab::sourceData;
        rebuild();
    }
}

void ZareveBenchWorkbenchPage::_openImportedFile(const ZareveImportedDocumentSummary& summary) {
    if (!_runtime) return;
    const QString name = summary.contentPath.section(QLatin1Char('/'), -1);
    QString absolute = _runtime->binding().workspacePath();
    for (const QString& segment : summary.contentPath.split(QLatin1Char('/'), Qt::SkipEmptyParts))
        absolute = QDir(absolute).filePath(segment);
    _openFile(ZareveLibraryFileNode::file(name, summary.contentPath, absolute));
}

QCoro::Task<> ZareveBenchWorkbenchPage::restoreApprovedSets() {
    const std::shared_ptr<FileZareveSourceReviewStore> store = _reviewStore;
    if (!store) co_return;
    auto listing = whileShown(this, store->list());
    const std::optional<QList<ZareveSourceReviewBatch>> batches = co_await std::move(listing);
    if (!batches) co_return;
    for (const ZareveSourceReviewBatch& batch : *batches) {
        auto reading = whileShown(this, store->readApproved(batch));
        const std::optional<std::optional<ZareveGenericApprovedSourceArtifact>> approved =
            co_await std::move(reading);
        if (!approved) co_return;
        if (*approved && store == _reviewStore && !_approvedSets.contains(batch.batchId))
            _approvedSets.insert(batch.batchId, **approved);
    }
    rebuild();
}

void ZareveBenchWorkbenchPage::_selectReviewBatch(const ZareveSourceReviewBatch& batch) {
    _selectedReview = batch;
    _centerTab = ZareveCenterTab::sourceReview;
    rebuild();
}

QCoro::Task<> ZareveBenchWorkbenchPage::_decideSource(ZareveSourceReviewItem item,
                                                      ZareveSourceReviewDecision decision,
                                                      QString note) {
    const std::shared_ptr<FileZareveSourceReviewStore> store = _reviewStore;
    if (!store || !_selectedReview) co_return;
    const ZareveSourceReviewBatch batch =
        _selectedReview->replace(item.decide(decision, std::move(note)));
    _approvedSets.remove(batch.batchId);
    auto saving = whileShown(this, store->save(batch));
    if (!co_await std::move(saving)) co_return;
    if (store != _reviewStore) co_return;
    _selectedReview = batch;
    reloadReviews();
    rebuild();
}

QCoro::Task<> ZareveBenchWorkbenchPage::_openSourceReviewItem(ZareveSourceReviewBatch batch,
                                                              ZareveSourceReviewItem item) {
    const std::shared_ptr<FileZareveSourceReviewStore> store = _reviewStore;
    std::optional<Json> hit;
    if (store) {
        std::optional<std::optional<Json>> details;
        try {
            auto reading = whileShown(this, store->readSourceDetails(item.source));
            details = co_await std::move(reading);
        } catch (...) {
            details = std::optional<Json>();
        }
        if (!details) co_return;
        if (*details && (*details)->is_object() && (*details)->contains("hit") &&
            (**details)["hit"].is_object())
            hit = (**details)["hit"];
    }
    auto asking = whileShown(this, ZareveSourceReviewDialog::ask(this, item, hit));
    const std::optional<std::optional<ZareveSourceReviewAnswer>> answer =
        co_await std::move(asking);
    if (!answer || !*answer || !_reviewStore || store != _reviewStore) co_return;
    _selectedReview = batch;
    auto deciding = _decideSource(item, (*answer)->decision, (*answer)->note);
    co_await std::move(deciding);
}

QCoro::Task<> ZareveBenchWorkbenchPage::_freezeApproved() {
    const std::shared_ptr<FileZareveSourceReviewStore> store = _reviewStore;
    if (!store || !_selectedReview) co_return;
    const ZareveSourceReviewBatch batch = *_selectedReview;
    try {
        auto freezing = whileShown(this, store->materializeApproved(batch));
        const std::optional<ZareveGenericApprovedSourceArtifact> frozen =
            co_await std::move(freezing);
        if (!frozen) co_return;
        _approvedSets.insert(batch.batchId, *frozen);
        framework::Application::toast(
            QStringLiteral("已将通过项冻结为规范化输入，可继续执行生产管线。"));
        rebuild();
    } catch (...) {
        framework::Application::toast(QStringLiteral("通过项未能落盘：") +
                                      framework::errorText(std::current_exception()));
    }
}

QCoro::Task<> ZareveBenchWorkbenchPage::_startProductionNormalize() {
    // Held: the recorder and the launcher outlive a library switch during the start.
    const std::shared_ptr<ZareveBenchRuntime> runtime = _runtime;
    if (!runtime || !runtime->normalizeLauncher()) co_return;
    ZareveProductionBatchRecorder* recorder = runtime->batchRecorder();
    recorder->markNormalizeStarting(true);
    try {
        auto starting = runtime->normalizeLauncher()->start(*recorder);
        const QString jobId = co_await std::move(starting);
        auto marking = recorder->markNormalizeStarted(jobId);
        co_await std::move(marking);
        runtime->normalizeMonitor()->observeStartedJob(jobId);
        framework::Application::toast(QStringLiteral("规范化任务已启动：") + jobId);
    } catch (...) {
        qCWarning(lcAgentBenches) << "Normalize start failed:"
                                  << framework::errorText(std::current_exception());
        framework::Application::toast(
            QStringLiteral("规范化任务未能启动，请检查已接受来源和本地/远端执行环境。"));
    }
    recorder->markNormalizeStarting(false);
}

QCoro::Task<> ZareveBenchWorkbenchPage::_startApprovedNormalize() {
    const std::shared_ptr<ZareveBenchRuntime> runtime = _runtime;
    if (!runtime || !runtime->genericSourceNormalizeLauncher() || !_selectedReview) co_return;
    const auto approved = _approvedSets.constFind(_selectedReview->batchId);
    if (approved == _approvedSets.cend()) co_return;
    try {
        auto starting = runtime->genericSourceNormalizeLauncher()->start(approved->ref);
        const QString jobId = co_await std::move(starting);
        framework::Application::toast(QStringLiteral("规范化任务已启动：") + jobId);
    } catch (...) {
        framework::Application::toast(QStringLiteral("规范化未能启动：") +
                                      framework::errorText(std::current_exception()));
    }
}

void ZareveBenchWorkbenchPage::_openProductionFile(const QString& label,
                                                   const QString& relativePath) {
    if (!_runtime || !_runtime->batchRecorder()->currentBatch()) return;
    const std::optional<QString>& jobId =
        _runtime->batchRecorder()->currentBatch()->fields().normalizeJobId;
    if (!jobId) return;
    // The job id comes from the pipeline: it names a folder only as a stable id.
    if (!isZareveStableId(*jobId)) {
        qCWarning(lcAgentBenches) << "Normalize job id is not a folder name:" << *jobId;
        return;
    }
    QString absolute = QDir(_runtime->binding().workspacePath()).filePath(QStringLiteral("runs"));
    absolute = QDir(absolute).filePath(*jobId);
    for (const QString& segment : relativePath.split(QLatin1Char('/'), Qt::SkipEmptyParts))
        absolute = QDir(absolute).filePath(segment);
    if (!QFileInfo(absolute).isFile()) {
        framework::Application::toast(label +
                                      QStringLiteral("尚未落盘，请稍后刷新或检查任务状态。"));
        return;
    }
    const ZareveLibraryFileNode node = ZareveLibraryFileNode::file(
        relativePath.section(QLatin1Char('/'), -1),
        QStringLiteral("runs/") + *jobId + QLatin1Char('/') + relativePath, absolute);
    _openedFile = node;
    loadFileTree();
    // After the next frame, as the reloaded tree shows the selection.
    QTimer::singleShot(0, this, [this, node] {
        if (!_disposed) _openFile(node);
    });
}

void ZareveBenchWorkbenchPage::_openNormalizedOutput() {
    _openProductionFile(QStringLiteral("规范化结果"),
                        QStringLiteral("normalized/outputs/resources.json"));
}

void ZareveBenchWorkbenchPage::_openReviewTemplate() {
    _openProductionFile(QStringLiteral("审核模板"),
                        QStringLiteral("review-template/decisions.json"));
}

// ---- tasks ----

QCoro::Task<> ZareveBenchWorkbenchPage::_restoreOrPrepareTask(ZareveBenchLibrary library) {
    const std::shared_ptr<ZareveBenchRuntime> runtime = _runtime;
    const QString libraryId = library.library.libraryId();
    if (!runtime || runtime->binding().authoring().libraryId() != libraryId) co_return;
    QFile file(zareveTaskPlanPath(runtime->binding().workspacePath()));
    if (file.open(QIODevice::ReadOnly)) {
        try {
            _launcher->restore(framework::json::parse(file.readAll()), libraryId);
        } catch (...) {
            qCWarning(lcAgentBenches) << "Task plan restore (non-fatal):"
                                      << framework::errorText(std::current_exception());
        }
    }
    if (!_launcher->hasPlan())
        _launcher->planTask(zareveStarterGoal(library.library), false, libraryId,
                            ZareveTaskSourceStrategy::metadataSearch,
                            zareveStarterTemplate(library.library));
    _persistTaskPlan();
    co_return;
}

void ZareveBenchWorkbenchPage::_persistTaskPlan() {
    if (!_launcher || !_runtime || !_selected) return;
    const std::optional<Json> plan = _launcher->toJson();
    if (!plan) return;
    if (_runtime->binding().authoring().libraryId() != _selected->library.libraryId()) return;
    try {
        // Written at once on this thread, so saves never overlap and the last state wins.
        framework::writeFileAtomically(zareveTaskPlanPath(_runtime->binding().workspacePath()),
                                       QByteArray::fromStdString(plan->dump(2)));
    } catch (const framework::IoError& error) {
        qCWarning(lcAgentBenches) << "Task plan save (non-fatal):" << error.what();
    }
}

QCoro::Task<> ZareveBenchWorkbenchPage::_send(QString input) {
    if (!_selected || !_runtime) co_return;
    const KnowledgeLibrary library = _selected->library;
    _launcher->matchAndPlanFromInput(input, library.description(), library.libraryId(),
                                     library.name());
    if (!_launcher->canSendToRuntime()) {
        framework::Application::toast(QStringLiteral("请先创建并确认资料任务。"));
        co_return;
    }
    const std::shared_ptr<ZareveBenchRuntime> runtime = _runtime;
    const QString prompt = _launcher->consumeNativePrompt(
        input, library.description(), library.name(),
        zareveProviderCatalogForInput(runtime->providerDescriptors(), runtime->providerIds(),
                                      input));
    _launcher->markNativeMessageAccepted();
    const std::optional<ZareveTaskPlan> plan = _launcher->plan();
    const bool chinese =
        plan && plan->sourceStrategy == ZareveTaskSourceStrategy::chinesePublisherMetadata;
    if (chinese) {
        _chineseDiagnostics.reset();
        rebuild();
    }
    runtime->sandbox().scope->toolManager()->accessPolicy = zareveBenchMessagePolicy(chinese);

    auto turn = whileShown(this, sendBenchTurn(runtime, plan, prompt, input));
    if (!co_await std::move(turn)) co_return;

    const std::optional<ZareveTaskPlan>& after = _launcher->plan();
    if (after && after->task.lifecycle() == ZareveTaskLifecycle::running) {
        const std::optional<ZareveProductionBatch>& batch =
            runtime->batchRecorder()->currentBatch();
        if (!batch || !batch->hasCoverageGap()) {
            _launcher->markExecutionStopped(
                QStringLiteral("本轮资料生产已停止，但尚未形成可审阅草稿。请查看工具时间线后继续补"
                               "充、调整任务或重试。"));
        } else {
            _launcher->markExecutionStopped(
                QStringLiteral("来源检索已在 ") + QString::number(batch->pageCount()) +
                QStringLiteral("/") + QString::number(batch->maxTotalPages()) +
                QStringLiteral(" 页的预算边界停止，已接受 ") +
                QString::number(batch->acceptedCount()) + QStringLiteral("/") +
                QString::number(batch->targetAccepted()) +
                QStringLiteral(" 条。请基于已有来源补充覆盖缺口说明后继续或调整任务。"));
        }
    }
    auto saving = whileShown(this, runtime->saveSession());
    if (!co_await std::move(saving)) co_return;
    if (runtime != _runtime) co_return;
    loadFileTree();
    rebuild();
    const std::optional<ZareveProductionBatch>& batch = runtime->batchRecorder()->currentBatch();
    if (batch && !batch->acceptedSourceRefs().isEmpty()) {
        const std::shared_ptr<FileZareveSourceReviewStore> reviews = _reviewStore;
        if (!reviews) co_return;
        auto ensuring = whileShown(this, reviews->ensureForBatch(*batch));
        if (!co_await std::move(ensuring)) co_return;
        if (runtime == _runtime) reloadReviews();
    }
}

void ZareveBenchWorkbenchPage::_clearChat() {
    if (!_selected) return;
    if (_runtime) _runtime->batchRecorder()->resetForNewConversation();
    _launcher->clearForLibrarySwitch();
    const KnowledgeLibrary library = _selected->library;
    _launcher->planTask(zareveStarterGoal(library), false, library.libraryId(),
                        ZareveTaskSourceStrategy::metadataSearch, zareveStarterTemplate(library));
    const std::optional<ZareveTaskPlan>& plan = _launcher->plan();
    if (_runtime && plan)
        framework::fireAndForget(
            _runtime->batchRecorder()->begin(QStringLiteral("batch-") + plan->task.spec().taskId(),
                                             plan->task.spec().goal(), library.libraryId()),
            QStringLiteral("Batch begin"));
    _persistTaskPlan();
    rebuild();
}

ZareveTaskInputCard* ZareveBenchWorkbenchPage::taskCard() const { return _taskCard.data(); }

void ZareveBenchWorkbenchPage::_activatePreset(const ZareveTaskPreset& preset) {
    if (!_selected) return;
    _launcher->planTask(preset.goal, false, _selected->library.libraryId(),
                        ZareveTaskSourceStrategy::metadataSearch, preset.taskTemplate);
    framework::Application::toast(QStringLiteral("已选择“") + zareveTaskLabel(preset.taskTemplate) +
                                  QStringLiteral("”。请在下方输入具体范围后发送执行。"));
}

QCoro::Task<> ZareveBenchWorkbenchPage::_openTaskPlanner() {
    if (!_selected) co_return;
    const QString libraryId = _selected->library.libraryId();
    QPointer<ZareveTaskLauncherController> launcher(_launcher);
    auto* dialog = new ZareveTaskPlannerDialog(
        _selected->library,
        [launcher, libraryId](ZareveTaskTemplate taskTemplate, const QString& goal,
                              ZareveTaskSourceStrategy strategy, bool hasAuthorizedOriginal) {
            if (launcher)
                launcher->planTask(goal, hasAuthorizedOriginal, libraryId, strategy, taskTemplate);
        },
        this);
    dialog->setObjectName(QStringLiteral("zareveTaskPlanner"));
    dialog->setLayerIfWindowShown();
    // A layer belongs to the window: it closes with the page that asked.
    framework::endWith(this, dialog, [dialog] { dialog->reject(); });
    auto asking = velmora::openAndAwait(dialog);
    co_await std::move(asking);
}

QCoro::Task<> ZareveBenchWorkbenchPage::_resetTaskForLibrary() {
    if (!_selected) co_return;
    framework::ConfirmDialog::Options options;
    options.title = QStringLiteral("重置当前资料任务");
    options.message = QStringLiteral(
        "将清空当前任务的检索进度和已收录计数，并开始一个新的任务批次。历史批次仍会保留供审计。");
    options.confirmText = QStringLiteral("重置任务");
    options.cancelText = QStringLiteral("取消");
    auto* dialog = new framework::ConfirmDialog(this, std::move(options));
    dialog->setObjectName(QStringLiteral("zareveTaskReset"));
    auto asking = whileShown(this, velmora::openAndAwait(dialog));
    const std::optional<bool> yes = co_await std::move(asking);
    if (!yes || !*yes || !_selected) co_return;
    const KnowledgeLibrary library = _selected->library;
    const std::shared_ptr<ZareveBenchRuntime> runtime = _runtime;
    if (runtime) runtime->batchRecorder()->resetForNewConversation();
    _launcher->clearForLibrarySwitch();
    _launcher->planTask(zareveStarterGoal(library), false, library.libraryId(),
                        ZareveTaskSourceStrategy::metadataSearch, zareveStarterTemplate(library));
    const std::optional<ZareveTaskPlan> plan = _launcher->plan();
    if (runtime && plan) {
        const QString batchId = QStringLiteral("batch-") + plan->task.spec().taskId();
        auto beginning =
            whileShown(this, runtime->batchRecorder()->begin(batchId, plan->task.spec().goal(),
                                                             library.libraryId()));
        if (!co_await std::move(beginning)) co_return;
    }
    _persistTaskPlan();
    rebuild();
}

QCoro::Task<> ZareveBenchWorkbenchPage::_confirmSyncPlan() {
    if (!_persistence) co_return;
    framework::ConfirmDialog::Options options;
    options.title = QStringLiteral("确认同步云端草稿");
    options.message = QStringLiteral(
        "系统将按已冻结的 revision、digest "
        "和资源版本逐项写入云端草稿。这不会上传原文、提交审核、发布或"
        "下发；发生冲突将保留远端信息并停止该项。");
    options.confirmText = QStringLiteral("确认同步");
    options.cancelText = QStringLiteral("取消");
    auto* dialog = new framework::ConfirmDialog(this, std::move(options));
    dialog->setObjectName(QStringLiteral("zareveSyncConfirm"));
    auto asking = whileShown(this, velmora::openAndAwait(dialog));
    const std::optional<bool> yes = co_await std::move(asking);
    if (!yes || !*yes || !_persistence) co_return;
    auto confirming = _persistence->confirmSyncPlan();
    co_await std::move(confirming);
}

}  // namespace agent_benches
