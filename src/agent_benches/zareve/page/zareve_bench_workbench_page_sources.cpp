#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QTimer>

#include "agent_benches/agent_benches_logging.h"
#include "agent_benches/zareve/authoring/zareve_authoring_persistence.h"
#include "agent_benches/zareve/authoring/zareve_authoring_runtime.h"
#include "agent_benches/zareve/page/zareve_artifact_workspace_view.h"
#include "agent_benches/zareve/page/zareve_bench_workbench_page.h"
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
#include "agent_benches/zareve/production/zareve_production_normalize_launcher.h"
#include "agent_benches/zareve/production/zareve_production_normalize_monitor.h"
#include "agent_benches/zareve/sources/zareve_source_review.h"
#include "agent_benches/zareve/zareve_artifact_workspace.h"
#include "agent_benches/zareve/zareve_bench_bootstrap.h"
#include "agent_benches/zareve/zareve_bench_host.h"
#include "agent_benches/zareve/zareve_task_launcher.h"
#include "framework/config/application.h"
#include "framework/core/errors.h"
#include "framework/platform/async_mutex.h"
#include "framework/platform/fire_and_forget.h"
#include "framework/platform/owner_bound.h"
#include "framework/widgets/dialogs.h"
#include "velmora/core/scenario/runtime/scenario_runtime_controller.h"
#include "velmora/services/sandbox/sandbox_scope.h"
#include "velmora/widgets/core/core_workspace_panel.h"
#include "velmora/widgets/input/smart_input_area.h"
#include "velmora/widgets/resource/file_preview_panel.h"

namespace agent_benches {

namespace {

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

}  // namespace

using zareve_page::settle;
using zareve_page::whileShown;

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

}  // namespace agent_benches
