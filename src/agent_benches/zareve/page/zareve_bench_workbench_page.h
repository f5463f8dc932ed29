#pragma once

#include <QCoroTask>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <memory>
#include <optional>

#include "agent_benches/zareve/common/zareve_user_workbench.h"
#include "agent_benches/zareve/page/zareve_bench_layout.h"
#include "agent_benches/zareve/page/zareve_bench_task_defaults.h"
#include "agent_benches/zareve/sources/zareve_source_review.h"
#include "agent_benches/zareve/zareve_bench_records.h"
#include "agent_benches/zareve/zareve_task_bridges.h"
#include "agent_benches/zareve/zareve_task_launcher.h"
#include "framework/platform/leave_guard.h"
#include "framework/platform/unsaved_work.h"
#include "velmora/widgets/chat_panel/chat_panel_services.h"

class QLabel;
class QPushButton;
class QSplitter;
class QStackedWidget;
class QTabBar;
class QVBoxLayout;

namespace framework {
class AsyncMutex;
class ElidedLabel;
}  // namespace framework

namespace velmora {
class CoreWorkspacePanel;
class FilePreviewPanel;
class ScenarioRuntimeController;
}  // namespace velmora

namespace agent_benches {

class ZareveArtifactWorkspaceController;
class ZareveArtifactWorkspaceView;
class ZareveAuthoringPersistenceController;
class ZareveBenchBootstrap;
class ZareveBenchHost;
class ZareveBenchRuntime;
class ZareveFileTreeView;
class ZareveImportList;
class ZareveLandedDataPane;
class ZareveReviewBatchList;
class ZareveSourceReviewPane;
class ZareveTaskLauncherController;
class ZareveTaskInputCard;
struct ZareveTaskPreset;

// The answer to switching libraries with an unsaved draft.
enum class ZareveSwitchDraftChoice { save, discard, cancel };

// A host answer the page waits for: loading, then a value or the failure's text.
template <class T>
struct ZarevePending {
    bool loading = true;
    std::optional<T> value;
    QString error;
};

// The knowledge-library workbench: the account's libraries with one open at a time, its file
// tree on the left, the centre tabs (file preview, output), and the bench chat on the right.
// The page owns the launcher and the artifact workspace for its whole life; a library switch
// replaces the runtime, its bridges and the persistence controller. Host answers reach the page
// only while it lives; a switch overtaken by a newer one disposes what it made. The bootstrap
// and the host must outlive the page; the chat's services go to its chat panel. Going back from
// the page (any way out, quitting included) while a file preview tab holds unsaved edits or the
// draft is unsaved ("知识库草稿") asks first; for the draft, whether to save it, drop it or
// stay. UI thread.
class ZareveBenchWorkbenchPage : public QWidget, public framework::LeaveGuard {
    Q_OBJECT
public:
    enum class LaunchState { pending, failed, ready };

    ZareveBenchWorkbenchPage(std::shared_ptr<ZareveBenchBootstrap> bootstrap,
                             std::shared_ptr<ZareveBenchHost> host,
                             std::optional<QString> initialLibraryId,
                             velmora::ChatPanelServices chat, QWidget* parent = nullptr);
    ~ZareveBenchWorkbenchPage() override;

    // True at once without unsaved file preview edits or draft; otherwise asks whether to drop
    // the edits, then whether to save or drop the draft (true once it is saved or dropped).
    QCoro::Task<bool> mayLeave() override;
    // Registers the plan persistence on the launcher and reloads the catalogue selecting the
    // initial library. Run once by the constructor.
    void initState();
    // Releases, in order: the delivery bridge, the failure bridge, the artifact workspace's
    // draft listener, the runtime (its dispose runs on), the launcher (after its plan listener),
    // the artifact workspace controller, the persistence controller and the split views. Safe to
    // repeat; the destructor runs it.
    void dispose();

    const QList<ZareveBenchLibrary>& libraries() const { return _libraries; }
    const std::optional<ZareveBenchLibrary>& selectedLibrary() const { return _selected; }
    std::optional<LaunchState> launchState() const { return _launch; }
    const QString& launchError() const { return _launchError; }
    const std::shared_ptr<ZareveBenchRuntime>& runtime() const { return _runtime; }
    ZareveTaskLauncherController* launcher() const { return _launcher; }
    ZareveArtifactWorkspaceController* artifactWorkspace() const { return _artifacts; }
    ZareveAuthoringPersistenceController* persistence() const { return _persistence; }
    ZareveImportList* imports() const { return _imports; }
    const std::optional<ZarevePending<ZareveLibraryFileTree>>& fileTree() const {
        return _fileTree;
    }
    const std::optional<ZarevePending<ZareveLibraryOverview>>& overview() const {
        return _overview;
    }
    const std::optional<ZareveLibraryFileNode>& openFile() const { return _openedFile; }
    ZareveCenterTab centerTab() const { return _centerTab; }
    QList<ZareveCenterTab> centerTabs() const;
    const std::optional<QString>& layoutKey() const { return _layoutKey; }
    bool taskInputExpanded() const { return _taskInputExpanded; }
    bool hasDeliveryBridge() const { return _deliveryBridge != nullptr; }
    bool hasFailureBridge() const { return _failureBridge != nullptr; }

    QLabel* titleLabel() const { return _title; }
    QPushButton* importButton() const { return _importButton; }
    QPushButton* libraryButton() const { return _libraryButton; }
    QSplitter* mainSplit() const { return _mainSplit; }
    QLabel* mainMessage() const { return _mainMessage; }
    QLabel* treeMessage() const { return _treeMessage; }
    framework::ElidedLabel* treeTitle() const { return _treeTitle; }
    ZareveFileTreeView* treeView() const { return _tree; }
    QTabBar* centerTabBar() const { return _tabBar; }
    QLabel* outputMessage() const { return _outputMessage; }
    // Null until a draft was shown.
    ZareveArtifactWorkspaceView* artifactView() const { return _artifactView; }
    velmora::FilePreviewPanel* filePreview() const { return _preview; }
    velmora::CoreWorkspacePanel* chatPanel() const { return _chatPanel; }

    QCoro::Task<> _reloadCatalog(std::optional<QString> selectLibraryId = std::nullopt);
    QCoro::Task<> _switchTo(ZareveBenchLibrary library, bool confirm);
    QCoro::Task<> _showLibraryMenu();
    QCoro::Task<> _createLibrary();
    void _openFile(const ZareveLibraryFileNode& node);
    void _ensureSplitController(double width);
    void _showImportDialog();
    QCoro::Task<> _send(QString input);
    void _clearChat();
    void _persistTaskPlan();
    QCoro::Task<> _restoreOrPrepareTask(ZareveBenchLibrary library);
    void _selectCenterTab(ZareveCenterTab tab);
    void _activatePreset(const ZareveTaskPreset& preset);
    QCoro::Task<> _openTaskPlanner();
    QCoro::Task<> _resetTaskForLibrary();
    QCoro::Task<> _confirmSyncPlan();
    QCoro::Task<> _decideSource(ZareveSourceReviewItem item, ZareveSourceReviewDecision decision,
                                QString note = QStringLiteral("用户在 Zareve 工作台审核"));
    QCoro::Task<> _openSourceReviewItem(ZareveSourceReviewBatch batch, ZareveSourceReviewItem item);
    QCoro::Task<> _freezeApproved();
    // "开始规范化" of the current batch: marks the recorder starting, starts the job, records it
    // and follows it; a failure only shows its snack bar, and the mark ends either way.
    QCoro::Task<> _startProductionNormalize();
    // "开始规范化" of the selected review's approved set; the job is recorded in no batch.
    QCoro::Task<> _startApprovedNormalize();
    // Opens <workspace>/runs/<job id>/<relativePath> of the current batch's normalize job in the
    // preview, or says that `label` is not on disk yet. Nothing without a runtime or a job.
    void _openProductionFile(const QString& label, const QString& relativePath);
    void _openNormalizedOutput();
    void _openReviewTemplate();
    void _selectReviewBatch(const ZareveSourceReviewBatch& batch);
    QCoro::Task<> _buildLocalZareveDatabase();
    QCoro::Task<> _ensureLocalDatabaseCurrent(std::shared_ptr<ZareveBenchRuntime> runtime);
    QCoro::Task<> _selectDefaultLandedDataTab(std::shared_ptr<ZareveBenchRuntime> runtime);
    void _openImportedFile(const ZareveImportedDocumentSummary& summary);
    bool building() const { return _building; }
    const std::optional<QString>& localDatabaseStatus() const { return _localDatabaseStatus; }
    ZareveLandedDataPane* landedPane() const { return _landedPane; }
    const std::optional<ZarevePending<QList<ZareveSourceReviewBatch>>>& reviews() const {
        return _reviews;
    }
    const std::optional<ZareveSourceReviewBatch>& selectedReview() const { return _selectedReview; }
    const QMap<QString, ZareveGenericApprovedSourceArtifact>& approvedSets() const {
        return _approvedSets;
    }
    ZareveReviewBatchList* reviewList() const { return _reviewList; }
    ZareveSourceReviewPane* reviewPane() const { return _reviewPane; }
    // Null until the chat of a runtime is shown.
    ZareveTaskInputCard* taskCard() const;

Q_SIGNALS:
    // A library switch or catalogue reload ended (also when it was overtaken or failed).
    void switchFinished();
    void rebuilt();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    struct SwitchOutcome;

    QCoro::Task<std::optional<ZareveSwitchDraftChoice>> _confirmDraftSwitch();
    // "保存并离开", "丢弃并离开" or "取消" (the keyboard's start) for an unsaved draft.
    QCoro::Task<std::optional<ZareveSwitchDraftChoice>> _confirmDraftLeave();
    QCoro::Task<> tearDownLibrary();
    QCoro::Task<> finishSwitch(ZareveBenchLibrary library, quint64 launchId);
    void releaseBridges();
    void releaseLibraryPieces(const std::shared_ptr<ZareveBenchRuntime>& made);
    void _observeArtifactWorkspace(const std::shared_ptr<ZareveBenchRuntime>& runtime);
    void _refreshArtifactWorkspace();
    void _detachArtifactWorkspace();
    void loadFileTree();
    void loadOverview();
    void reloadReviews();
    QCoro::Task<> restoreApprovedSets();
    QCoro::Task<> loadSourceDetails();
    std::shared_ptr<framework::AsyncMutex> buildMutex();
    // The host's build of these imports under the library's build lock, with the building flag
    // set meanwhile; its failure is rethrown.
    QCoro::Task<> buildApprovedLocked(QStringList ids);
    void rebuild();
    void refreshAppBar();
    void refreshTreePane();
    void refreshCenterPane();
    void refreshMainPane();
    void refreshOutputPane();
    QWidget* buildTreePane();
    QWidget* buildCenterPane();
    QWidget* buildMainPane();
    void disposeSplit();
    void dropChatPanel();

    std::shared_ptr<ZareveBenchBootstrap> _bootstrap;
    std::shared_ptr<ZareveBenchHost> _host;
    const velmora::ChatPanelServices _chatServices;
    std::optional<QString> _initialLibraryId;

    velmora::ScenarioRuntimeController* _scenarioController = nullptr;
    QList<ZareveBenchLibrary> _libraries;
    std::optional<ZareveBenchLibrary> _selected;
    std::optional<LaunchState> _launch;
    QString _launchError;
    quint64 _launchId = 0;
    std::optional<ZarevePending<ZareveLibraryOverview>> _overview;
    quint64 _overviewId = 0;
    std::shared_ptr<ZareveBenchRuntime> _runtime;
    std::unique_ptr<ZareveTaskDeliveryBridge> _deliveryBridge;
    std::unique_ptr<ZareveTaskFailureBridge> _failureBridge;
    QPointer<QObject> _observedDrafts;
    framework::UnsavedWork _unsavedDraft{QStringLiteral("知识库草稿"), this};
    QMetaObject::Connection _draftsListener;
    std::optional<ZarevePending<ZareveLibraryFileTree>> _fileTree;
    quint64 _fileTreeId = 0;
    quint64 _treeShownId = 0;
    ZareveImportList* _imports = nullptr;
    ZareveCenterTab _centerTab = ZareveCenterTab::draft;
    std::optional<ZareveLibraryFileNode> _openedFile;
    std::shared_ptr<FileZareveSourceReviewStore> _reviewStore;
    std::optional<ZarevePending<QList<ZareveSourceReviewBatch>>> _reviews;
    quint64 _reviewsId = 0;
    std::optional<ZareveSourceReviewBatch> _selectedReview;
    QMap<QString, ZareveGenericApprovedSourceArtifact> _approvedSets;
    QMap<QString, Json> _sourceDetails;
    bool _building = false;
    std::optional<QString> _localDatabaseStatus;
    // One build at a time per library, manual or automatic.
    QMap<QString, std::shared_ptr<framework::AsyncMutex>> _buildMutexes;
    std::optional<ZareveChineseSourceBatchDiagnostics> _chineseDiagnostics;
    ZareveAuthoringPersistenceController* _persistence = nullptr;
    ZareveTaskLauncherController* _launcher = nullptr;
    ZareveArtifactWorkspaceController* _artifacts = nullptr;
    QMetaObject::Connection _planListener;
    std::optional<QString> _layoutKey;
    bool _taskInputExpanded = true;
    bool _disposed = false;

    QLabel* _title = nullptr;
    QPushButton* _importButton = nullptr;
    QPushButton* _libraryButton = nullptr;
    QWidget* _body = nullptr;
    QVBoxLayout* _bodyLayout = nullptr;
    QSplitter* _mainSplit = nullptr;
    QSplitter* _leftSplit = nullptr;
    // Panes kept across split rebuilds, so a layout change keeps the chat as it is.
    QWidget* _treePane = nullptr;
    framework::ElidedLabel* _treeTitle = nullptr;
    QStackedWidget* _treeStack = nullptr;
    QLabel* _treeMessage = nullptr;
    ZareveFileTreeView* _tree = nullptr;
    ZareveReviewBatchList* _reviewList = nullptr;
    ZareveSourceReviewPane* _reviewPane = nullptr;
    ZareveLandedDataPane* _landedPane = nullptr;
    QWidget* _centerPane = nullptr;
    QTabBar* _tabBar = nullptr;
    QStackedWidget* _centerStack = nullptr;
    QWidget* _filePane = nullptr;
    QStackedWidget* _fileStack = nullptr;
    QLabel* _fileMessage = nullptr;
    velmora::FilePreviewPanel* _preview = nullptr;
    QWidget* _outputPane = nullptr;
    QLabel* _outputMessage = nullptr;
    QStackedWidget* _outputStack = nullptr;
    QWidget* _overviewScroll = nullptr;
    ZareveArtifactWorkspaceView* _artifactView = nullptr;
    QWidget* _mainPane = nullptr;
    QStackedWidget* _mainStack = nullptr;
    QLabel* _mainMessage = nullptr;
    QWidget* _mainProgress = nullptr;
    velmora::CoreWorkspacePanel* _chatPanel = nullptr;
    // Owned by the chat's composer once handed to it.
    QPointer<ZareveTaskInputCard> _taskCard;
    std::shared_ptr<ZareveBenchRuntime> _chatRuntime;
};

}  // namespace agent_benches
