#include "models/nodes/settle_node_data.h"

namespace models {

namespace json = framework::json;

namespace {

constexpr auto kQuizSettleNodeDataFields = json::fields<QuizSettleNodeData>(
    "QuizSettleNodeData", node_keys::text, node_keys::nodeId, node_keys::nodeType,
    json::required("dims", &QuizSettleNodeData::dims),
    json::field("showScoreBar", &QuizSettleNodeData::showScoreBar));
constexpr auto kDimsReportNodeDataFields = json::fields<DimsReportNodeData>(
    "DimsReportNodeData", node_keys::text, node_keys::nodeId, node_keys::nodeType,
    json::required("jsonId", &DimsReportNodeData::jsonId),
    json::required("img", &DimsReportNodeData::img),
    json::required("dims", &DimsReportNodeData::dims),
    json::field("options", &DimsReportNodeData::options));
constexpr auto kPsyReportNodeDataFields = json::fields<PsyReportNodeData>(
    "PsyReportNodeData", node_keys::text, node_keys::nodeId, node_keys::nodeType,
    json::required("reportType", &PsyReportNodeData::reportType),
    json::required("duration", &PsyReportNodeData::duration),
    json::field("options", &PsyReportNodeData::options));

}  // namespace

QuizSettleNodeData QuizSettleNodeData::fromJson(const framework::Json& j) {
    return kQuizSettleNodeDataFields.decode(j);
}
framework::Json QuizSettleNodeData::toJson() const {
    return kQuizSettleNodeDataFields.encode(*this);
}

DimsReportNodeData DimsReportNodeData::fromJson(const framework::Json& j) {
    return kDimsReportNodeDataFields.decode(j);
}
framework::Json DimsReportNodeData::toJson() const {
    return kDimsReportNodeDataFields.encode(*this);
}

PsyReportNodeData PsyReportNodeData::fromJson(const framework::Json& j) {
    return kPsyReportNodeDataFields.decode(j);
}
framework::Json PsyReportNodeData::toJson() const { return kPsyReportNodeDataFields.encode(*this); }

}  // namespace models
