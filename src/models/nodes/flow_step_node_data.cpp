#include "models/nodes/flow_step_node_data.h"

namespace models {

namespace json = framework::json;

namespace {

constexpr auto kTextNodeDataFields = json::fields<TextNodeData>(
    "TextNodeData", node_keys::text, node_keys::nodeId, node_keys::nodeType);
constexpr auto kStartNodeDataFields =
    json::fields<StartNodeData>("StartNodeData", node_keys::text, node_keys::nodeId,
                                node_keys::nodeType, json::field("theme", &StartNodeData::theme),
                                json::field("executeMode", &StartNodeData::executeMode));
constexpr auto kEndNodeDataFields = json::fields<EndNodeData>(
    "EndNodeData", node_keys::text, node_keys::nodeId, node_keys::nodeType);
constexpr auto kFinishNodeDataFields = json::fields<FinishNodeData>(
    "FinishNodeData", node_keys::text, node_keys::nodeId, node_keys::nodeType);
constexpr auto kQuizGuideNodeDataFields = json::fields<QuizGuideNodeData>(
    "QuizGuideNodeData", node_keys::text, node_keys::nodeId, node_keys::nodeType);
constexpr auto kCalendarNodeDataFields = json::fields<CalendarNodeData>(
    "CalendarNodeData", node_keys::text, node_keys::nodeId, node_keys::nodeType);

}  // namespace

TextNodeData TextNodeData::fromJson(const framework::Json& j) {
    return kTextNodeDataFields.decode(j);
}
framework::Json TextNodeData::toJson() const { return kTextNodeDataFields.encode(*this); }

StartNodeData StartNodeData::fromJson(const framework::Json& j) {
    return kStartNodeDataFields.decode(j);
}
framework::Json StartNodeData::toJson() const { return kStartNodeDataFields.encode(*this); }

EndNodeData EndNodeData::fromJson(const framework::Json& j) { return kEndNodeDataFields.decode(j); }
framework::Json EndNodeData::toJson() const { return kEndNodeDataFields.encode(*this); }

FinishNodeData FinishNodeData::fromJson(const framework::Json& j) {
    return kFinishNodeDataFields.decode(j);
}
framework::Json FinishNodeData::toJson() const { return kFinishNodeDataFields.encode(*this); }

QuizGuideNodeData QuizGuideNodeData::fromJson(const framework::Json& j) {
    return kQuizGuideNodeDataFields.decode(j);
}
framework::Json QuizGuideNodeData::toJson() const { return kQuizGuideNodeDataFields.encode(*this); }

CalendarNodeData CalendarNodeData::fromJson(const framework::Json& j) {
    return kCalendarNodeDataFields.decode(j);
}
framework::Json CalendarNodeData::toJson() const { return kCalendarNodeDataFields.encode(*this); }

}  // namespace models
