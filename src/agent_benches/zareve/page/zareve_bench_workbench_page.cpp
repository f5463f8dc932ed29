#include "agent_benches/zareve/page/zareve_bench_workbench_page.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "agent_benches/agent_benches_logging.h"
#include "agent_benches/zareve/authoring/zareve_authoring_persistence.h"
#include "agent_benches/zareve/authoring/zareve_authoring_runtime.h"
#include "agent_benches/zareve/page/zareve_artifact_workspace_view.h"
#include "agent_benches/zareve/page/zareve_bench_workbench_page_support.h"
#include "agent_benches/zareve/page/zareve_create_library_dialog.h"
#include "agent_benches/zareve/page/zareve_import_list.h"
#include "agent_benches/zareve/page/zareve_landed_data_pane.h"
#include "agent_benches/zareve/page/zareve_library_menu_dialog.h"
#include "agent_benches/zareve/page/zareve_source_review_dialog.h"
#include "agent_benches/zareve/page/zareve_source_review_pane.h"
#include "agent_benches/zareve/page/zareve_task_input_card.h"
#include "agent_benches/zareve/page/zareve_task_planner_dialog.h"
#include "agent_benches/zareve/production/zareve_production_batch_recorder.h"
#include "agent_benches/zareve/production/zareve_production_normalize_monitor.h"
#include "agent_benches/zareve/sources/zareve_source_review.h"
#include "agent_benches/zareve/zareve_artifact_workspace.h"
#include "agent_benches/zareve/zareve_bench_bootstrap.h"
#include "agent_benches/zareve/zareve_bench_host.h"
#include "agent_benches/zareve/zareve_task_launcher.h"
#include "framework/config/application.h"
#include "framework/core/errors.h"
#include "framework/platform/async_mutex.h"
#include "framework/platform/confirm_dialog.h"
#include "framework/platform/fire_and_forget.h"
#include "framework/platform/kit_icon.h"
#include "framework/platform/owner_bound.h"
#include "framework/screen/background/background_glow.h"
#include "framework/theme/app_theme.h"
#include "framework/widgets/back_arrow_button.h"
#include "framework/widgets/dialogs.h"
#include "velmora/core/scenario/runtime/scenario_runtime_controller.h"
#include "velmora/services/sandbox/sandbox_scope.h"
#include "velmora/widgets/common/dialog_answer.h"
#include "velmora/widgets/core/core_workspace_panel.h"
#include "velmora/widgets/input/smart_input_area.h"
#include "velmora/widgets/resource/file_preview_panel.h"

namespace agent_benches {

namespace {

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

}  // namespace

using zareve_page::isArchived;
using zareve_page::whileShown;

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

}  // namespace agent_benches
