#include "agent_benches/zareve/authoring/zareve_authoring_delivery_tool.h"

#include <QHash>
#include <optional>

#include "agent_benches/zareve/authoring/zareve_authoring_protocol.h"
#include "agent_benches/zareve/authoring/zareve_authoring_runtime.h"
#include "agent_benches/zareve/common/zareve_bench_errors.h"
#include "agent_benches/zareve/common/zareve_tool_schema.h"
#include "agent_benches/zareve/production/zareve_production_batch_recorder.h"
#include "framework/core/errors.h"

namespace agent_benches {

namespace {

const QString kBatchIncomplete = QStringLiteral("zareve_production.batch_incomplete");
const QString kSourceUnrecorded = QStringLiteral("zareve_production.delivery_source_unrecorded");

std::optional<ZareveAuthoringDelivery> readDeliveryArguments(const Json& params) {
    try {
        return ZareveAuthoringDelivery::fromJson(params);
    } catch (const ZareveFormatError&) {
        return std::nullopt;
    }
}

velmora::ToolExecutionResult deliveryInvalid() {
    return velmora::ToolExecutionResult::error(QStringLiteral("zareve_authoring.delivery_invalid"),
                                               QStringLiteral("草稿校验失败"));
}

Json deliveryInputSchema() {
    const Json stableId = {{"type", "string"}, {"pattern", "^[a-zA-Z0-9][a-zA-Z0-9._:-]*$"}};
    const Json digest = {{"type", "string"}, {"pattern", "^sha256:[a-f0-9]{64}$"}};
    const Json text = {{"type", "string"}, {"minLength", 1}};
    const Json nonBlankText = {{"type", "string"}, {"pattern", "\\S"}};

    Json evidence = Json::object();
    evidence["sourceId"] = stableId;
    evidence["batchId"] = stableId;
    evidence["checksum"] = digest;
    evidence["locator"] = text;
    evidence["availability"] = {
        {"enum", {"metadata_only", "full_text_candidate", "extracted_text"}}};

    Json resource = Json::object();
    resource["resourceId"] = stableId;
    resource["resourceType"] = stableId;
    resource["name"] = text;
    resource["origin"] = {{"enum", {"model", "imported", "editorial"}}};
    resource["payload"] = {{"type", "object"}};
    resource["sourceRefs"] = {{"type", "array"}, {"items", stableId}};
    resource["uncertainties"] = {{"type", "array"}, {"items", text}};

    Json relation = Json::object();
    relation["relationId"] = stableId;
    relation["sourceResourceId"] = stableId;
    relation["targetResourceId"] = stableId;
    relation["relationType"] = stableId;

    Json properties = Json::object();
    properties["schemaVersion"] = {{"const", "zareve-authoring-delivery/v1"}};
    properties["draftId"] = stableId;
    properties["baseRevision"] = {{"type", "integer"}, {"minimum", 0}};
    properties["inputDigest"] = digest;
    properties["specialtyProfile"] = stableId;
    properties["evidenceRefs"] = {
        {"type", "array"},
        {"minItems", 1},
        {"items", zareveToolObjectSchema(
                      {"sourceId", "batchId", "checksum", "locator", "availability"}, evidence)}};
    properties["resources"] = {
        {"type", "array"},
        {"minItems", 1},
        {"items", zareveToolObjectSchema({"resourceId", "resourceType", "name", "origin", "payload",
                                          "sourceRefs", "uncertainties"},
                                         resource)}};
    properties["relations"] = {
        {"type", "array"},
        {"items",
         zareveToolObjectSchema(
             {"relationId", "sourceResourceId", "targetResourceId", "relationType"}, relation)}};
    properties["diagnostics"] = {{"type", "array"}, {"items", nonBlankText}};
    Json required = Json::array();
    for (auto it = properties.begin(); it != properties.end(); ++it) required.push_back(it.key());
    return zareveToolObjectSchema(std::move(required), std::move(properties));
}

// The reason the batch must be continued before this delivery, or none.
std::optional<QString> continueReason(const ZareveProductionBatchRecorder* recorder,
                                      const ZareveAuthoringDelivery& delivery) {
    if (!recorder || !recorder->currentBatch()) return std::nullopt;
    const ZareveProductionBatch& batch = *recorder->currentBatch();
    if (batch.pageCount() == 0 || !batch.sourceCollectionComplete()) return kBatchIncomplete;
    // The batch holds only fetched sources (the record tool checks each against the fetches), so
    // a reference must name one of them and carry its recorded digest.
    QHash<QString, QString> accepted;
    for (const ZareveArtifactRef& ref : batch.acceptedSourceRefs())
        accepted.insert(ref.id, ref.digest);
    if (delivery.evidenceRefs.isEmpty()) return kSourceUnrecorded;
    for (const ZareveSourceRef& ref : delivery.evidenceRefs) {
        const auto it = accepted.constFind(ref.sourceId);
        if (it == accepted.constEnd() || *it != ref.checksum) return kSourceUnrecorded;
    }
    return std::nullopt;
}

Json continueRequired(const QString& reason, const ZareveProductionBatch& batch,
                      const ZareveAuthoringDelivery& delivery) {
    Json selected = Json::array();
    for (const ZareveSourceRef& ref : delivery.evidenceRefs)
        selected.push_back({{"id", ref.sourceId}, {"digest", ref.checksum}});
    Json j = Json::object();
    j["status"] = "continue_required";
    j["reason"] = reason;
    j["requiredTool"] = "zareve_record_production_page";
    j["batchId"] = batch.batchId();
    if (reason == kBatchIncomplete) {
        j["acceptedCount"] = batch.acceptedCount();
        j["targetAccepted"] = batch.targetAccepted();
        j["instruction"] =
            "Do not deliver a draft. Record the current real search page using the already "
            "fetched source refs, obey its nextAction, then continue search.";
    } else {
        j["instruction"] =
            "Do not deliver a draft. Record only actual fetched source refs for the current page "
            "before delivery.";
    }
    j["deliverySelectedSourceRefs"] = std::move(selected);
    return j;
}

}  // namespace

QString ZareveValidateDraftTool::id() const { return QStringLiteral("zareve_validate_draft"); }

QString ZareveValidateDraftTool::description() const {
    return QStringLiteral(
        "Strictly validate a Zareve authoring draft without saving or publishing it.");
}

Json ZareveValidateDraftTool::inputSchema() const { return deliveryInputSchema(); }

bool ZareveValidateDraftTool::validateParameters(const Json& params) const {
    return readDeliveryArguments(params).has_value();
}

QCoro::Task<velmora::ToolExecutionResult> ZareveValidateDraftTool::execute(Json params,
                                                                           velmora::ToolContext) {
    const auto delivery = readDeliveryArguments(params);
    if (!delivery) co_return deliveryInvalid();
    Json answer = Json::object();
    answer["draftId"] = delivery->draftId;
    answer["inputDigest"] = delivery->inputDigest;
    answer["valid"] = true;
    co_return velmora::ToolExecutionResult::success(QString::fromStdString(answer.dump()),
                                                    QStringLiteral("草稿校验通过"));
}

DeliverZareveDraftTool::DeliverZareveDraftTool(ZareveBenchDraftController* drafts,
                                               ZareveProductionBatchRecorder* recorder)
    : _drafts(drafts), _recorder(recorder) {}

QString DeliverZareveDraftTool::id() const { return QStringLiteral("deliver_zareve_draft"); }

QString DeliverZareveDraftTool::description() const {
    return QStringLiteral(
        "Validate and open an unsaved local Zareve draft. For metadataSearch tasks, call "
        "zareve_search_sources and process its real results before delivery; never deliver an "
        "initialization placeholder.");
}

Json DeliverZareveDraftTool::inputSchema() const { return deliveryInputSchema(); }

bool DeliverZareveDraftTool::validateParameters(const Json& params) const {
    return readDeliveryArguments(params).has_value();
}

QCoro::Task<velmora::ToolExecutionResult> DeliverZareveDraftTool::execute(Json params,
                                                                          velmora::ToolContext) {
    auto delivery = readDeliveryArguments(params);
    if (!delivery) co_return deliveryInvalid();
    if (const auto reason = continueReason(_recorder.data(), *delivery)) {
        co_return velmora::ToolExecutionResult::success(
            QString::fromStdString(
                continueRequired(*reason, *_recorder->currentBatch(), *delivery).dump()),
            QStringLiteral("必须继续资料生产批次"));
    }
    // The delivery's own revision is answered, not the editor's.
    const qint64 baseRevision = delivery->baseRevision;
    try {
        if (!_drafts)
            throw framework::StateError(QStringLiteral("zareve_authoring.delivery_conflict"));
        _drafts->open(std::move(*delivery));
    } catch (const framework::StateError& e) {
        const QString message = QString::fromUtf8(e.what());
        if (message == kBatchIncomplete)
            co_return velmora::ToolExecutionResult::error(kBatchIncomplete,
                                                          QStringLiteral("资料批次尚未完成"));
        if (message == kSourceUnrecorded)
            co_return velmora::ToolExecutionResult::error(kSourceUnrecorded,
                                                          QStringLiteral("草稿来源未纳入当前批次"));
        co_return velmora::ToolExecutionResult::error(
            QStringLiteral("zareve_authoring.delivery_conflict"), QStringLiteral("草稿无法打开"));
    }
    Json answer = Json::object();
    answer["draftId"] = _drafts->editor()->delivery().draftId;
    answer["baseRevision"] = baseRevision;
    answer["saved"] = false;
    co_return velmora::ToolExecutionResult::success(QString::fromStdString(answer.dump()),
                                                    QStringLiteral("已打开本地草稿"));
}

}  // namespace agent_benches
