#include <QFile>

#include "agent_benches/agent_benches_logging.h"
#include "agent_benches/zareve/authoring/zareve_authoring_persistence.h"
#include "agent_benches/zareve/authoring/zareve_authoring_runtime.h"
#include "agent_benches/zareve/page/zareve_bench_workbench_page.h"
#include "agent_benches/zareve/page/zareve_bench_workbench_page_support.h"
#include "agent_benches/zareve/page/zareve_import_list.h"
#include "agent_benches/zareve/page/zareve_landed_data_pane.h"
#include "agent_benches/zareve/page/zareve_source_review_pane.h"
#include "agent_benches/zareve/page/zareve_task_input_card.h"
#include "agent_benches/zareve/page/zareve_task_planner_dialog.h"
#include "agent_benches/zareve/production/zareve_production_batch_recorder.h"
#include "agent_benches/zareve/sources/zareve_source_provider_router.h"
#include "agent_benches/zareve/sources/zareve_source_review.h"
#include "agent_benches/zareve/zareve_bench_bootstrap.h"
#include "agent_benches/zareve/zareve_task_launcher.h"
#include "framework/config/application.h"
#include "framework/core/errors.h"
#include "framework/core/json/json.h"
#include "framework/platform/atomic_file.h"
#include "framework/platform/confirm_dialog.h"
#include "framework/platform/fire_and_forget.h"
#include "framework/platform/owner_bound.h"
#include "framework/widgets/dialogs.h"
#include "velmora/core/toolbox/tool_manager.h"
#include "velmora/services/sandbox/sandbox_scope.h"
#include "velmora/stores/message_store.h"
#include "velmora/widgets/common/dialog_answer.h"
#include "velmora/widgets/core/core_workspace_panel.h"
#include "velmora/widgets/input/smart_input_area.h"
#include "velmora/widgets/resource/file_preview_panel.h"

namespace agent_benches {

namespace {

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

using zareve_page::whileShown;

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
