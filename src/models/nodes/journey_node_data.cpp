#include "models/nodes/journey_node_data.h"

namespace models {

namespace json = framework::json;

namespace {

constexpr auto kJourneyNodeDataFields = json::fields<JourneyNodeData>(
    "JourneyNodeData", node_keys::text, node_keys::nodeId, node_keys::nodeType,
    json::field("enabled", &JourneyNodeData::enabled),
    json::field("startClock", &JourneyNodeData::startClock),
    json::field("endClock", &JourneyNodeData::endClock));
constexpr auto kTaskDistributeNodeDataFields = json::fields<TaskDistributeNodeData>(
    "TaskDistributeNodeData", node_keys::text, node_keys::nodeId, node_keys::nodeType,
    json::field("enabled", &JourneyNodeData::enabled),
    json::field("startClock", &JourneyNodeData::startClock),
    json::field("endClock", &JourneyNodeData::endClock),
    json::field("targetId", &TaskDistributeNodeData::targetId),
    json::field("tableType", &TaskDistributeNodeData::tableType),
    json::required("modeType", &TaskDistributeNodeData::modeType),
    json::field("contentType", &TaskDistributeNodeData::contentType),
    json::field("tmpId", &TaskDistributeNodeData::tmpId),
    json::field("intro", &TaskDistributeNodeData::intro),
    json::field("img", &TaskDistributeNodeData::img),
    json::field("minutes", &TaskDistributeNodeData::minutes));
constexpr auto kUserTodoNodeDataFields = json::fields<UserTodoNodeData>(
    "UserTodoNodeData", node_keys::text, node_keys::nodeId, node_keys::nodeType,
    json::field("enabled", &JourneyNodeData::enabled),
    json::field("startClock", &JourneyNodeData::startClock),
    json::field("endClock", &JourneyNodeData::endClock),
    json::field("targetId", &UserTodoNodeData::targetId),
    json::required("skipTaskCount", &UserTodoNodeData::skipTaskCount),
    json::required("maxGenCount", &UserTodoNodeData::maxGenCount),
    json::required("agentName", &UserTodoNodeData::agentName),
    json::field("promptTemplate", &UserTodoNodeData::promptTemplate),
    json::field("formatTemplate", &UserTodoNodeData::formatTemplate),
    json::field("notifyTemplate", &UserTodoNodeData::notifyTemplate),
    json::required("inputRules", &UserTodoNodeData::inputRules),
    json::required("items", &UserTodoNodeData::items));
constexpr auto kMultiDistributeNodeDataFields = json::fields<MultiDistributeNodeData>(
    "MultiDistributeNodeData", node_keys::text, node_keys::nodeId, node_keys::nodeType,
    json::field("enabled", &JourneyNodeData::enabled),
    json::field("startClock", &JourneyNodeData::startClock),
    json::field("endClock", &JourneyNodeData::endClock),
    json::field("targetId", &MultiDistributeNodeData::targetId),
    json::required("skipTaskCount", &MultiDistributeNodeData::skipTaskCount),
    json::required("maxRecCount", &MultiDistributeNodeData::maxRecCount),
    json::required("agentName", &MultiDistributeNodeData::agentName),
    json::field("promptTemplate", &MultiDistributeNodeData::promptTemplate),
    json::field("formatTemplate", &MultiDistributeNodeData::formatTemplate),
    json::field("notifyTemplate", &MultiDistributeNodeData::notifyTemplate),
    json::required("inputRules", &MultiDistributeNodeData::inputRules),
    json::required("items", &MultiDistributeNodeData::items));
constexpr auto kUserReportNodeDataFields = json::fields<UserReportNodeData>(
    "UserReportNodeData", node_keys::text, node_keys::nodeId, node_keys::nodeType,
    json::field("enabled", &JourneyNodeData::enabled),
    json::field("startClock", &JourneyNodeData::startClock),
    json::field("endClock", &JourneyNodeData::endClock),
    json::field("targetId", &UserReportNodeData::targetId),
    json::required("maxRecCount", &UserReportNodeData::maxRecCount),
    json::required("agentName", &UserReportNodeData::agentName),
    json::field("promptTemplate", &UserReportNodeData::promptTemplate),
    json::field("formatTemplate", &UserReportNodeData::formatTemplate),
    json::field("notifyTemplate", &UserReportNodeData::notifyTemplate),
    json::required("inputRules", &UserReportNodeData::inputRules),
    json::required("items", &UserReportNodeData::items));

}  // namespace

JourneyNodeData JourneyNodeData::fromJson(const framework::Json& j) {
    return kJourneyNodeDataFields.decode(j);
}
framework::Json JourneyNodeData::toJson() const { return kJourneyNodeDataFields.encode(*this); }

TaskDistributeNodeData TaskDistributeNodeData::fromJson(const framework::Json& j) {
    return kTaskDistributeNodeDataFields.decode(j);
}
framework::Json TaskDistributeNodeData::toJson() const {
    return kTaskDistributeNodeDataFields.encode(*this);
}

UserTodoNodeData UserTodoNodeData::fromJson(const framework::Json& j) {
    return kUserTodoNodeDataFields.decode(j);
}
framework::Json UserTodoNodeData::toJson() const { return kUserTodoNodeDataFields.encode(*this); }

MultiDistributeNodeData MultiDistributeNodeData::fromJson(const framework::Json& j) {
    return kMultiDistributeNodeDataFields.decode(j);
}
framework::Json MultiDistributeNodeData::toJson() const {
    return kMultiDistributeNodeDataFields.encode(*this);
}

UserReportNodeData UserReportNodeData::fromJson(const framework::Json& j) {
    return kUserReportNodeDataFields.decode(j);
}
framework::Json UserReportNodeData::toJson() const {
    return kUserReportNodeDataFields.encode(*this);
}

}  // namespace models
