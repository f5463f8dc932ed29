#include "agent_benches/zareve/authoring/zareve_production_batch_tool.h"

#include <array>
#include <limits>
#include <optional>

#include "agent_benches/zareve/common/zareve_bench_errors.h"
#include "agent_benches/zareve/common/zareve_tool_schema.h"
#include "agent_benches/zareve/production/zareve_production_batch.h"
#include "agent_benches/zareve/production/zareve_production_batch_recorder.h"
#include "agent_benches/zareve/sources/zareve_source_provider_router.h"
#include "framework/core/errors.h"
#include "framework/core/json/json.h"

namespace agent_benches {

namespace {

const QString kBatchNotStarted = QStringLiteral("zareve_production.batch_not_started");

constexpr std::array<const char*, 9> kPageKeys = {"queryKey",
                                                  "providerId",
                                                  "page",
                                                  "discovered",
                                                  "accepted",
                                                  "rejected",
                                                  "modelRelevanceSummary",
                                                  "hasNextPage",
                                                  "acceptedSourceRefs"};

// A non-negative JSON integer; past a quarter of int64 it is refused, so sums cannot overflow.
std::optional<qint64> pageCounter(const Json& params, const char* key) {
    try {
        const qint64 value = framework::json::requireWholeInt(params, key);
        if (value < 0 || value > std::numeric_limits<qint64>::max() / 4) return std::nullopt;
        return value;
    } catch (const framework::JsonTypeError&) {
        return std::nullopt;
    }
}

QString missingAndUnknownKeys(const Json& params) {
    QStringList missing;
    QStringList unknown;
    for (const char* key : kPageKeys) {
        if (!params.is_object() || !params.contains(key)) missing << QLatin1String(key);
    }
    if (params.is_object()) {
        for (auto it = params.begin(); it != params.end(); ++it) {
            const bool known = std::any_of(kPageKeys.begin(), kPageKeys.end(),
                                           [&](const char* key) { return it.key() == key; });
            if (!known) unknown << framework::json::utf8Text(it.key());
        }
    }
    if (missing.isEmpty() && unknown.isEmpty()) return {};
    QString message = QStringLiteral("字段不完整或包含未知字段。");
    if (!missing.isEmpty()) message += QStringLiteral("缺少：") + missing.join("、") + "。";
    if (!unknown.isEmpty()) message += QStringLiteral("未知：") + unknown.join("、") + "。";
    return message;
}

// The first reason the page cannot be recorded, or none. A reference no fetch of this toolset
// returned is refused like a malformed one: the model may not cite sources it never fetched.
QString pageRefusal(const Json& params, const ZareveSourceProviderRouter* fetches) {
    if (QString keys = missingAndUnknownKeys(params); !keys.isEmpty()) return keys;
    const Json& refs = params.at("acceptedSourceRefs");
    if (!refs.is_array()) return QStringLiteral("acceptedSourceRefs 必须是本页已冻结来源的列表。");
    for (std::size_t i = 0; i < refs.size(); ++i) {
        try {
            const ZareveArtifactRef ref = ZareveArtifactRef::fromJson(refs[i]);
            if (!fetches || !fetches->hasFetched(ref)) throw ZareveFormatError(ref.id);
        } catch (const ZareveFormatError&) {
            return QStringLiteral(
                       "acceptedSourceRefs 第 %1 项不是 fetch "
                       "返回的来源引用。每项只能包含 id 和 digest，且 id 必须为 "
                       "source.<provider>-...，digest 必须为 SHA-256。")
                .arg(i + 1);
        }
    }
    if (!params.at("queryKey").is_string() || !params.at("providerId").is_string() ||
        !params.at("modelRelevanceSummary").is_string() || !params.at("hasNextPage").is_boolean())
        return QStringLiteral(
            "queryKey、providerId、modelRelevanceSummary 和 hasNextPage "
            "的类型不正确。");
    const auto page = pageCounter(params, "page");
    const auto discovered = pageCounter(params, "discovered");
    const auto accepted = pageCounter(params, "accepted");
    const auto rejected = pageCounter(params, "rejected");
    if (!page || !discovered || !accepted || !rejected)
        return QStringLiteral("page、discovered、accepted、rejected 必须是非负整数。");
    if (*discovered < *accepted + *rejected)
        return QStringLiteral("本页已接受 %1 条、已排除 %2 条，超过检索到的 %3 条候选。")
            .arg(*accepted)
            .arg(*rejected)
            .arg(*discovered);
    if (*accepted != qint64(refs.size()))
        return QStringLiteral(
                   "本页填写接受 %1 条，但只提供了 %2 个已冻结来源引用。请对每个接受项"
                   "先调用 zareve_fetch_source，再把返回 artifact 的 id 和 digest "
                   "逐项填入 acceptedSourceRefs。")
            .arg(*accepted)
            .arg(refs.size());
    return {};
}

velmora::ToolExecutionResult pageNotRecorded(const Json& params, const QString& message) {
    QString title = QStringLiteral("本页筛选未记录");
    if (params.is_object() && params.contains("page")) {
        const auto page = pageCounter(params, "page");
        if (page && *page > 0) title = QStringLiteral("第 %1 页筛选未记录").arg(*page);
    }
    velmora::ToolMetadata metadata;
    metadata.extra["zareveProductionFailureCode"] = "page_invalid";
    return velmora::ToolExecutionResult::error(
        message + QStringLiteral(
                      "\n本页没有写入生产批次，也不会计入已收录来源；请修正后只重试本页记录。"),
        title, velmora::ToolErrorContinuation::returnToModel, metadata);
}

velmora::ToolExecutionResult batchNotRecorded(const ZareveProductionBatchInvariantException& e) {
    const QString counts = QStringLiteral("%1/%2").arg(e.acceptedCount()).arg(e.targetAccepted());
    QString output;
    if (e.code() == QStringLiteral("zareve_production.source_collection_complete")) {
        output = QStringLiteral("当前批次已经结束（") + counts +
                 QStringLiteral("），不能再写入新的检索页。请整理已收录来源或新建增量任务。");
    } else {
        output = QStringLiteral("当前批次来源收据异常或会超过目标（") + counts;
        if (e.pageAcceptedCount())
            output += QStringLiteral("；本页拟新增 %1 条").arg(*e.pageAcceptedCount());
        output += QStringLiteral(
            "）。本页没有写入；请只保留最相关的剩余条目，其余标为排除。"
            "历史异常批次不能进入规范化，请新建干净批次。");
    }
    velmora::ToolMetadata metadata;
    metadata.extra["zareveProductionFailureCode"] = e.code();
    return velmora::ToolExecutionResult::error(output, QStringLiteral("检索批次未记录"),
                                               velmora::ToolErrorContinuation::returnToModel,
                                               metadata);
}

Json recordedPage(const ZareveProductionBatch& batch, ZareveProductionNextAction next) {
    const ZareveProductionQueryRun& last = batch.runs().last();
    const auto& stop = batch.fields().sourceStopReason;
    Json j = Json::object();
    j["batchId"] = batch.batchId();
    j["acceptedCount"] = batch.acceptedCount();
    j["acceptedThisPage"] = last.effectiveAcceptedCount();
    j["duplicateSourceRefsIgnored"] = last.duplicateSourceRefCount;
    j["targetAccepted"] = batch.targetAccepted();
    j["pageCount"] = batch.pageCount();
    j["maxTotalPages"] = batch.maxTotalPages();
    j["nextAction"] = zareveWireName(next);
    j["collectionComplete"] = batch.sourceCollectionComplete();
    j["sourceStopReason"] = stop ? Json(zareveWireName(*stop)) : Json(nullptr);
    j["coverageGap"] = batch.hasCoverageGap();
    return j;
}

}  // namespace

ZareveRecordProductionPageTool::ZareveRecordProductionPageTool(
    ZareveProductionBatchRecorder* recorder,
    std::shared_ptr<const ZareveSourceProviderRouter> fetches)
    : _recorder(recorder), _fetches(std::move(fetches)) {}

QString ZareveRecordProductionPageTool::id() const {
    return QStringLiteral("zareve_record_production_page");
}

QString ZareveRecordProductionPageTool::description() const {
    return QStringLiteral(
        "Record relevance review for one real source-search page and receive the next permitted "
        "batch action.");
}

Json ZareveRecordProductionPageTool::inputSchema() const {
    const Json counter = {{"type", "integer"}, {"minimum", 0}};
    Json properties = Json::object();
    properties["queryKey"] = {{"type", "string"}};
    properties["providerId"] = {{"type", "string"}};
    properties["page"] = {{"type", "integer"}, {"minimum", 1}};
    properties["discovered"] = counter;
    properties["accepted"] = counter;
    properties["rejected"] = counter;
    properties["modelRelevanceSummary"] = {{"type", "string"}, {"maxLength", 2000}};
    properties["hasNextPage"] = {{"type", "boolean"}};
    properties["acceptedSourceRefs"] = {
        {"type", "array"}, {"maxItems", 25}, {"items", {{"type", "object"}}}};
    Json required = Json::array();
    for (const char* key : kPageKeys) required.push_back(key);
    return zareveToolObjectSchema(std::move(required), std::move(properties));
}

// The tool's own checks answer in the chat, so every object reaches it.
bool ZareveRecordProductionPageTool::validateParameters(const Json& params) const {
    return params.is_object();
}

QCoro::Task<velmora::ToolExecutionResult> ZareveRecordProductionPageTool::execute(
    Json params, velmora::ToolContext) {
    if (const QString refusal = pageRefusal(params, _fetches.get()); !refusal.isEmpty())
        co_return pageNotRecorded(params, refusal);
    ZareveProductionQueryRun run;
    run.queryKey = params.at("queryKey").get<QString>();
    run.providerId = params.at("providerId").get<QString>();
    run.page = *pageCounter(params, "page");
    run.discovered = *pageCounter(params, "discovered");
    run.accepted = *pageCounter(params, "accepted");
    run.rejected = *pageCounter(params, "rejected");
    run.modelRelevanceSummary = params.at("modelRelevanceSummary").get<QString>();
    for (const Json& ref : params.at("acceptedSourceRefs"))
        run.acceptedSourceRefs.append(ZareveArtifactRef::fromJson(ref));
    const bool hasNextPage = params.at("hasNextPage").get<bool>();

    std::optional<velmora::ToolExecutionResult> failure;
    std::optional<ZareveProductionNextAction> next;
    try {
        if (!_recorder) throw framework::StateError(kBatchNotStarted);
        QCoro::Task<ZareveProductionNextAction> recording =
            _recorder->record(std::move(run), hasNextPage);
        next = co_await std::move(recording);
    } catch (const ZareveProductionBatchInvariantException& e) {
        failure = batchNotRecorded(e);
    } catch (const framework::StateError& e) {
        // Only a batch never begun is "not started"; another state keeps its own code.
        const QString code = QString::fromUtf8(e.what());
        failure = code == kBatchNotStarted
                      ? velmora::ToolExecutionResult::error(kBatchNotStarted,
                                                            QStringLiteral("检索批次尚未启动"))
                      : velmora::ToolExecutionResult::error(code, QStringLiteral("检索批次未记录"));
    }
    if (failure) co_return std::move(*failure);
    if (!_recorder || !_recorder->currentBatch()) {
        co_return velmora::ToolExecutionResult::error(kBatchNotStarted,
                                                      QStringLiteral("检索批次尚未启动"));
    }
    co_return velmora::ToolExecutionResult::success(
        QString::fromStdString(recordedPage(*_recorder->currentBatch(), *next).dump()),
        QStringLiteral("检索批次已记录"));
}

}  // namespace agent_benches
