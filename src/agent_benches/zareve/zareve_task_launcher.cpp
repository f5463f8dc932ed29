#include "agent_benches/zareve/zareve_task_launcher.h"

#include <array>
#include <chrono>
#include <initializer_list>

#include "agent_benches/agent_benches_logging.h"
#include "agent_benches/zareve/common/zareve_bench_errors.h"
#include "agent_benches/zareve/common/zareve_user_workbench.h"
#include "agent_benches/zareve/common/zareve_wire_names.h"
#include "framework/core/errors.h"

namespace agent_benches {

namespace {

constexpr std::array<const char*, 6> kTemplateNames = {"guidelineDigest", "medicationLibrary",
                                                       "evidenceDigest",  "workbenchReference",
                                                       "topicUpdate",     "draftReview"};
constexpr std::array<const char*, 4> kStrategyNames = {"metadataSearch", "chinesePublisherMetadata",
                                                       "licensedOriginal", "userProvidedOriginal"};
constexpr std::array<const char*, 8> kTaskLifecycleNames = {
    "planned",  "awaitingConfirmation", "running", "blocked", "draftReady", "cancelled", "failed",
    "completed"};
constexpr std::array<const char*, 6> kBlockReasonNames = {
    "sourceOriginalRequired", "sourceUnsupported", "budgetUnavailable",
    "versionConflict",        "permissionDenied",  "remotePipelineUnavailable"};
constexpr auto kTaskPlanSchema = "zareve-task-plan/v1";

const QString kLocalOnlyNote = QStringLiteral("资料将进入当前知识库，不会写入正式 Release。");
const QString kToolsNote = QStringLiteral("确认后仅允许当前宿主声明的来源、校验和本地草稿 Tool。");
const QString kMetadataNote =
    QStringLiteral("缺少原文时，产出会标记为 metadata_only，不能作为已验证医学事实。");
const QString kPublisherNote =
    QStringLiteral("先建立中华医学期刊出版者题录的待审核批次；逐项审核后才可进入规范化。");
const QString kOriginalRequiredNote =
    QStringLiteral("需要提供已授权原文后才能开始；请补充可用原文或改用公开元数据检索。");

ZareveArgumentError specInvalid() {
    return ZareveArgumentError(QStringLiteral("zareve_workbench.task_spec_invalid"));
}

ZareveFormatError taskKeyInvalid(const char* key) {
    return ZareveFormatError(QStringLiteral("zareve_workbench.invalid_") + QLatin1String(key));
}

bool allStableIds(const QStringList& items) {
    return !items.isEmpty() && std::all_of(items.begin(), items.end(), isZareveStableId);
}

QStringList idList(const Json& o, const char* key) {
    const Json& value = o.at(key);
    if (!value.is_array() || value.empty()) throw taskKeyInvalid(key);
    QStringList items;
    for (const Json& item : value) {
        if (!item.is_string()) throw taskKeyInvalid(key);
        items.append(framework::json::utf8Text(item.get<std::string>()));
        if (!isZareveStableId(items.last())) throw taskKeyInvalid(key);
    }
    return items;
}

bool containsAny(const QString& text, std::initializer_list<const char*> words) {
    return std::any_of(words.begin(), words.end(),
                       [&](const char* word) { return text.contains(QString::fromUtf8(word)); });
}

QStringList templateResourceTypes(ZareveTaskTemplate t) {
    switch (t) {
        case ZareveTaskTemplate::guidelineDigest:
            return {QStringLiteral("guideline"), QStringLiteral("consensus")};
        case ZareveTaskTemplate::medicationLibrary:
            return {QStringLiteral("medication")};
        case ZareveTaskTemplate::evidenceDigest:
            return {QStringLiteral("evidence")};
        case ZareveTaskTemplate::workbenchReference:
            return {QStringLiteral("referencePack")};
        case ZareveTaskTemplate::topicUpdate:
            return {QStringLiteral("topicUpdate")};
        case ZareveTaskTemplate::draftReview:
            return {QStringLiteral("draftReview")};
    }
    return {};
}

QString sourceSelectionGuidance(const QString& goal) {
    const QString lowered = goal.toLower();
    const bool chinese = containsAny(lowered, {"中文", "汉语"});
    const bool china = containsAny(lowered, {"中国", "国内", "中华医学会", "国家卫生健康委"});
    QStringList types;
    if (lowered.contains(QStringLiteral("指南"))) types << QStringLiteral("guideline");
    if (lowered.contains(QStringLiteral("共识"))) types << QStringLiteral("consensus");
    const QString typeText = types.isEmpty() ? QStringLiteral("按任务需要") : types.join("、");
    if (chinese && china) {
        return QStringLiteral("语言=zh；地区=CN 优先；资料类型=") + typeText +
               QStringLiteral(
                   "。检索 query 必须保留“中文”或中文主题词，不能自行翻译成英文后丢失语言约束。"
                   "仅使用宿主 catalog "
                   "已配置且授权的中国来源；若没有中国来源，不得伪造或静默改用国际来源，"
                   "应明确报告来源缺口。");
    }
    if (chinese) {
        return QStringLiteral("语言=zh；资料类型=") + typeText +
               QStringLiteral(
                   "。检索 query 必须保留“中文”或中文主题词，优先中文结果，并标明其发布地区；"
                   "不得把国际数据库中的中文题录表述为中国指南。");
    }
    if (china) {
        return QStringLiteral("地区=CN；资料类型=") + typeText +
               QStringLiteral(
                   "。仅使用宿主 catalog 已配置且授权的中国来源；未配置时明确报告缺口。");
    }
    return QStringLiteral("语言、地区和资料类型必须与用户要求及宿主 provider descriptor 匹配。");
}

qint64 microsSinceEpoch() {
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

bool requiresAuthorizedOriginal(const ZareveTaskPlan& plan) {
    return plan.sourceStrategy == ZareveTaskSourceStrategy::userProvidedOriginal &&
           plan.feedback.contains(kOriginalRequiredNote);
}

}  // namespace

QString zareveWireName(ZareveTaskTemplate value) { return zareveNameOf(kTemplateNames, value); }
QString zareveWireName(ZareveTaskSourceStrategy value) {
    return zareveNameOf(kStrategyNames, value);
}
QString zareveWireName(ZareveTaskLifecycle value) {
    return zareveNameOf(kTaskLifecycleNames, value);
}
QString zareveWireName(ZareveTaskBlockReason value) {
    return zareveNameOf(kBlockReasonNames, value);
}

QString zareveTaskLabel(ZareveTaskTemplate value) {
    switch (value) {
        case ZareveTaskTemplate::guidelineDigest:
            return QStringLiteral("整理指南与共识");
        case ZareveTaskTemplate::medicationLibrary:
            return QStringLiteral("扩充药品资料");
        case ZareveTaskTemplate::evidenceDigest:
            return QStringLiteral("汇总文献");
        case ZareveTaskTemplate::workbenchReference:
            return QStringLiteral("构建工作台参考包");
        case ZareveTaskTemplate::topicUpdate:
            return QStringLiteral("更新主题资料");
        case ZareveTaskTemplate::draftReview:
            return QStringLiteral("审阅本地草稿");
    }
    return {};
}

QString zareveTaskLabel(ZareveTaskSourceStrategy value) {
    switch (value) {
        case ZareveTaskSourceStrategy::metadataSearch:
            return QStringLiteral("检索公开元数据");
        case ZareveTaskSourceStrategy::chinesePublisherMetadata:
            return QStringLiteral("中文出版者题录（待审核）");
        case ZareveTaskSourceStrategy::licensedOriginal:
            return QStringLiteral("使用已授权原文");
        case ZareveTaskSourceStrategy::userProvidedOriginal:
            return QStringLiteral("由我提供已授权原文");
    }
    return {};
}

namespace ZareveTaskBlockReasonPresentation {

std::optional<ZareveTaskBlockReason> fromFailureCode(const QString& code) {
    using R = ZareveTaskBlockReason;
    static const QList<std::pair<QString, R>> table = {
        {"zareve_authoring.source_original_required", R::sourceOriginalRequired},
        {"zareve_authoring.pipeline_request_not_allowed", R::sourceUnsupported},
        {"zareve_pipeline_quota_exceeded", R::budgetUnavailable},
        {"zareve_authoring.quota_exceeded", R::budgetUnavailable},
        {"zareve_version_conflict", R::versionConflict},
        {"zareve_authoring.version_conflict", R::versionConflict},
        {"zareve_library_forbidden", R::permissionDenied},
        {"zareve_library_not_found", R::permissionDenied},
        {"zareve_authoring.permission_denied", R::permissionDenied},
        {"zareve_pipeline_remote_unavailable", R::remotePipelineUnavailable},
    };
    for (const auto& [failure, reason] : table) {
        if (failure == code) return reason;
    }
    return std::nullopt;
}

QString feedbackLine(ZareveTaskBlockReason reason) {
    switch (reason) {
        case ZareveTaskBlockReason::sourceOriginalRequired:
            return kOriginalRequiredNote;
        case ZareveTaskBlockReason::sourceUnsupported:
            return QStringLiteral("当前来源或管线不受此知识库支持；请调整来源策略或选择可用资料。");
        case ZareveTaskBlockReason::budgetUnavailable:
            return QStringLiteral(
                "当前任务预算不足；请缩小范围、等待配额恢复或联系拥有相应权限的管理员。");
        case ZareveTaskBlockReason::versionConflict:
            return QStringLiteral("资料版本已发生冲突；请查看差异后重新建立任务计划。");
        case ZareveTaskBlockReason::permissionDenied:
            return QStringLiteral(
                "当前账号没有执行此任务所需的知识库权限；请切换有权知识库或申请授权。");
        case ZareveTaskBlockReason::remotePipelineUnavailable:
            return QStringLiteral(
                "当前专科可整理来源和本地草稿，但远端资料生产尚未安装受控 worker，暂不能启动云端 "
                "Pipeline。");
    }
    return {};
}

}  // namespace ZareveTaskBlockReasonPresentation

ZareveTaskSpec::ZareveTaskSpec(QString taskId, QString libraryId, QString goal,
                               QStringList resourceTypes, QStringList targetWorkbenches,
                               QString sourceStrategy)
    : _taskId(std::move(taskId)),
      _libraryId(std::move(libraryId)),
      _goal(std::move(goal)),
      _resourceTypes(std::move(resourceTypes)),
      _targetWorkbenches(std::move(targetWorkbenches)),
      _sourceStrategy(std::move(sourceStrategy)) {
    if (!isZareveStableId(_taskId) || !isZareveStableId(_libraryId) || _goal.trimmed().isEmpty() ||
        !allStableIds(_resourceTypes) || !allStableIds(_targetWorkbenches) ||
        !isZareveStableId(_sourceStrategy)) {
        throw specInvalid();
    }
}

Json ZareveTaskSpec::toJson() const {
    Json j = Json::object();
    j["taskId"] = _taskId;
    j["libraryId"] = _libraryId;
    j["goal"] = _goal;
    j["resourceTypes"] = _resourceTypes;
    j["targetWorkbenches"] = _targetWorkbenches;
    j["sourceStrategy"] = _sourceStrategy;
    return j;
}

ZareveTaskSpec ZareveTaskSpec::fromJson(const Json& value) {
    const Json o = workbench_record::object(value, {"taskId", "libraryId", "goal", "resourceTypes",
                                                    "targetWorkbenches", "sourceStrategy"});
    QString taskId = workbench_record::requiredId(o, "taskId");
    QString libraryId = workbench_record::requiredId(o, "libraryId");
    QString goal = workbench_record::text(o, "goal");
    QStringList resourceTypes = idList(o, "resourceTypes");
    QStringList targetWorkbenches = idList(o, "targetWorkbenches");
    QString sourceStrategy = workbench_record::requiredId(o, "sourceStrategy");
    return ZareveTaskSpec(std::move(taskId), std::move(libraryId), std::move(goal),
                          std::move(resourceTypes), std::move(targetWorkbenches),
                          std::move(sourceStrategy));
}

LibraryTask::LibraryTask(ZareveTaskSpec spec, ZareveTaskLifecycle lifecycle,
                         std::optional<QString> runRef, QString updatedAt)
    : _spec(std::move(spec)),
      _lifecycle(lifecycle),
      _runRef(std::move(runRef)),
      _updatedAt(std::move(updatedAt)) {
    if ((_runRef && !isZareveStableId(*_runRef)) || !isZareveUtcTime(_updatedAt)) {
        throw ZareveArgumentError(QStringLiteral("zareve_workbench.library_task_invalid"));
    }
}

LibraryTask LibraryTask::moved(ZareveTaskLifecycle lifecycle) const {
    return LibraryTask(_spec, lifecycle, _runRef, zareveUtcNow());
}

Json LibraryTask::toJson() const {
    Json j = Json::object();
    j["schemaVersion"] = "zareve-user-workbench/v1";
    j["spec"] = _spec.toJson();
    j["lifecycle"] = zareveWireName(_lifecycle);
    j["runRef"] = framework::json::orNull(_runRef);
    j["updatedAt"] = _updatedAt;
    return j;
}

LibraryTask LibraryTask::fromJson(const Json& value) {
    const Json o = workbench_record::object(
        value, {"schemaVersion", "spec", "lifecycle", "runRef", "updatedAt"});
    workbench_record::version(o);
    const Json& runRef = o.at("runRef");
    if (!runRef.is_null() && !runRef.is_string()) {
        throw ZareveFormatError(QStringLiteral("zareve_workbench.task_run_ref_invalid"));
    }
    ZareveTaskSpec spec = ZareveTaskSpec::fromJson(o.at("spec"));
    const Json& lifecycle = o.at("lifecycle");
    const auto named =
        lifecycle.is_string()
            ? zareveValueNamed<ZareveTaskLifecycle>(
                  kTaskLifecycleNames, framework::json::utf8Text(lifecycle.get<std::string>()))
            : std::nullopt;
    if (!named) throw taskKeyInvalid("lifecycle");
    QString updatedAt = workbench_record::utcText(o);
    std::optional<QString> ref;
    if (runRef.is_string()) ref = framework::json::utf8Text(runRef.get<std::string>());
    return LibraryTask(std::move(spec), *named, std::move(ref), std::move(updatedAt));
}

ZareveTaskLauncherController::ZareveTaskLauncherController(QObject* parent) : QObject(parent) {}

void ZareveTaskLauncherController::planTask(const QString& goal, bool hasAuthorizedOriginal,
                                            const QString& libraryId,
                                            ZareveTaskSourceStrategy strategy,
                                            ZareveTaskTemplate taskTemplate) {
    makePlan(goal, hasAuthorizedOriginal, libraryId, strategy, taskTemplate, true);
}

void ZareveTaskLauncherController::makePlan(const QString& goal, bool hasAuthorizedOriginal,
                                            const QString& libraryId,
                                            ZareveTaskSourceStrategy strategy,
                                            ZareveTaskTemplate taskTemplate, bool fromPlanner) {
    const QString trimmed = goal.trimmed();
    if (trimmed.isEmpty()) {
        throw ZareveArgumentError(QStringLiteral("zareve_task.plan_scope_required"));
    }
    const QString updatedAt = zareveUtcNow();
    const qint64 sequence = _planSequence + 1;
    ZareveTaskSpec spec(
        QStringLiteral("zareve-task-%1-%2").arg(sequence).arg(microsSinceEpoch()), libraryId,
        trimmed, templateResourceTypes(taskTemplate),
        {QStringLiteral("clinical"), QStringLiteral("research"), QStringLiteral("workbench")},
        zareveWireName(strategy));
    QStringList feedback = {kLocalOnlyNote, kToolsNote};
    if (strategy == ZareveTaskSourceStrategy::metadataSearch) feedback << kMetadataNote;
    if (strategy == ZareveTaskSourceStrategy::chinesePublisherMetadata) feedback << kPublisherNote;
    if (strategy == ZareveTaskSourceStrategy::userProvidedOriginal && !hasAuthorizedOriginal) {
        feedback << kOriginalRequiredNote;
    }
    LibraryTask task(std::move(spec), ZareveTaskLifecycle::awaitingConfirmation, std::nullopt,
                     updatedAt);
    _planSequence = sequence;
    _nativeMessageAccepted = false;
    _planFromPlanner = fromPlanner;
    _plan = ZareveTaskPlan{std::move(task), taskTemplate, strategy, std::move(feedback)};
    Q_EMIT changed();
}

bool ZareveTaskLauncherController::matchAndPlanFromInput(const QString& input,
                                                         const QString& description,
                                                         const QString& libraryId,
                                                         const QString& name) {
    // A plan the user confirmed in the planner keeps its scope.
    if (_nativeMessageAccepted || !_plan || _planFromPlanner ||
        _plan->task.lifecycle() != ZareveTaskLifecycle::awaitingConfirmation) {
        return false;
    }
    const QString lowered = input.toLower();
    ZareveTaskTemplate chosen = ZareveTaskTemplate::guidelineDigest;
    if (containsAny(lowered, {"药", "药品", "medication"})) {
        chosen = ZareveTaskTemplate::medicationLibrary;
    } else if (containsAny(lowered, {"文献", "论文", "literature"})) {
        chosen = ZareveTaskTemplate::evidenceDigest;
    } else if (containsAny(lowered, {"工作台", "参考包"})) {
        chosen = ZareveTaskTemplate::workbenchReference;
    } else if (containsAny(lowered, {"更新", "最新"})) {
        chosen = ZareveTaskTemplate::topicUpdate;
    }
    QString scope = name;
    if (!description.trimmed().isEmpty()) {
        scope += QStringLiteral("（") + description.trimmed() + QStringLiteral("）");
    }
    makePlan(QStringLiteral("围绕") + scope + QStringLiteral("执行用户请求：") + input.trimmed(),
             false, libraryId, ZareveTaskSourceStrategy::metadataSearch, chosen, false);
    return true;
}

bool ZareveTaskLauncherController::canSendToRuntime() const {
    if (!_plan) return false;
    switch (_plan->task.lifecycle()) {
        case ZareveTaskLifecycle::awaitingConfirmation:
            return !requiresAuthorizedOriginal(*_plan);
        case ZareveTaskLifecycle::running:
        case ZareveTaskLifecycle::blocked:
        case ZareveTaskLifecycle::draftReady:
            return true;
        default:
            return false;
    }
}

QString ZareveTaskLauncherController::consumeNativePrompt(const QString& input,
                                                          const QString& description,
                                                          const QString& name,
                                                          const QStringList& sources) const {
    if (!_plan || !canSendToRuntime()) {
        throw framework::StateError(QStringLiteral("zareve_task.confirmation_required"));
    }
    const QString trimmed = input.trimmed();
    if (trimmed.isEmpty())
        throw ZareveArgumentError(QStringLiteral("zareve_task.message_required"));
    QStringList context;
    if (!name.trimmed().isEmpty()) context << QStringLiteral("知识库名称：") + name.trimmed();
    if (!description.trimmed().isEmpty()) {
        context << QStringLiteral("知识库描述：") + description.trimmed();
    }
    const QString goal = _plan->task.spec().goal();
    const QString nl = QStringLiteral("\n");
    return QStringLiteral("继续执行已确认的 Zareve 任务（任务范围不可改写）。") + nl +
           QStringLiteral("任务：") + goal + nl + QStringLiteral("专科任务：") +
           zareveTaskLabel(_plan->taskTemplate) + QStringLiteral(" · 来源策略：") +
           zareveTaskLabel(_plan->sourceStrategy) + nl + QStringLiteral("来源选择要求：") +
           sourceSelectionGuidance(goal) + nl + QStringLiteral("可用来源：") +
           (sources.isEmpty() ? QStringLiteral("由宿主 catalog 决定") : sources.join("、")) + nl +
           QStringLiteral(
               "请基于真实检索结果整理资料；无法取得全文时明确标记为 metadata_only，不要用占位"
               "内容或未核验内容交付。") +
           nl + context.join(nl) + nl + nl + QStringLiteral("用户补充：") + trimmed;
}

void ZareveTaskLauncherController::markNativeMessageAccepted() {
    if (!_plan) return;
    const ZareveTaskLifecycle lifecycle = _plan->task.lifecycle();
    if (_nativeMessageAccepted && lifecycle != ZareveTaskLifecycle::draftReady &&
        lifecycle != ZareveTaskLifecycle::blocked) {
        return;
    }
    if (!canSendToRuntime()) return;
    _nativeMessageAccepted = true;
    _plan->task = _plan->task.moved(ZareveTaskLifecycle::running);
    Q_EMIT changed();
}

void ZareveTaskLauncherController::block(const QString& line) {
    if (!_plan->feedback.contains(line)) _plan->feedback.append(line);
    _plan->task = _plan->task.moved(ZareveTaskLifecycle::blocked);
    Q_EMIT changed();
}

void ZareveTaskLauncherController::markExecutionStopped(const QString& message) {
    if (!_plan || _plan->task.lifecycle() != ZareveTaskLifecycle::running ||
        message.trimmed().isEmpty()) {
        return;
    }
    block(message.trimmed());
}

void ZareveTaskLauncherController::markDraftReady() {
    if (!_plan || _plan->task.lifecycle() != ZareveTaskLifecycle::running) return;
    _plan->task = _plan->task.moved(ZareveTaskLifecycle::draftReady);
    Q_EMIT changed();
}

bool ZareveTaskLauncherController::reportRuntimeFailure(const QString& failureCode) {
    const auto reason = ZareveTaskBlockReasonPresentation::fromFailureCode(failureCode);
    if (!reason || !_plan || _plan->task.lifecycle() != ZareveTaskLifecycle::running) return false;
    block(ZareveTaskBlockReasonPresentation::feedbackLine(*reason));
    return true;
}

void ZareveTaskLauncherController::clearForLibrarySwitch() {
    _plan.reset();
    _nativeMessageAccepted = false;
    _planFromPlanner = false;
    Q_EMIT changed();
}

std::optional<Json> ZareveTaskLauncherController::toJson() const {
    if (!_plan) return std::nullopt;
    Json j = Json::object();
    j["schemaVersion"] = kTaskPlanSchema;
    j["task"] = _plan->task.toJson();
    j["template"] = zareveWireName(_plan->taskTemplate);
    j["sourceStrategy"] = zareveWireName(_plan->sourceStrategy);
    j["feedback"] = _plan->feedback;
    return j;
}

void ZareveTaskLauncherController::restore(const Json& value, const QString& libraryId) {
    if (!value.is_object() || value.value("schemaVersion", Json()) != kTaskPlanSchema ||
        !value.contains("task") || !value.at("task").is_object() || !value.contains("template") ||
        !value.at("template").is_string() || !value.contains("sourceStrategy") ||
        !value.at("sourceStrategy").is_string()) {
        return;
    }
    try {
        LibraryTask task = LibraryTask::fromJson(value.at("task"));
        if (task.spec().libraryId() != libraryId) return;
        const auto taskTemplate = zareveValueNamed<ZareveTaskTemplate>(
            kTemplateNames, framework::json::utf8Text(value.at("template").get<std::string>()));
        const auto strategy = zareveValueNamed<ZareveTaskSourceStrategy>(
            kStrategyNames,
            framework::json::utf8Text(value.at("sourceStrategy").get<std::string>()));
        if (!taskTemplate || !strategy) return;
        QStringList feedback;
        const auto stored = value.find("feedback");
        if (stored != value.end() && !stored->is_null()) {
            if (!stored->is_array()) return;
            for (const Json& line : *stored) {
                if (line.is_string())
                    feedback << framework::json::utf8Text(line.get<std::string>());
            }
        }
        const ZareveTaskLifecycle lifecycle = task.lifecycle();
        _plan = ZareveTaskPlan{std::move(task), *taskTemplate, *strategy, std::move(feedback)};
        _nativeMessageAccepted = lifecycle == ZareveTaskLifecycle::running ||
                                 lifecycle == ZareveTaskLifecycle::draftReady;
        _planFromPlanner = false;
        Q_EMIT changed();
    } catch (const std::exception& e) {
        // A stored state that does not read leaves the task as it is.
        qCWarning(lcAgentBenches) << "task plan not restored (non-fatal):" << e.what();
    }
}

}  // namespace agent_benches
