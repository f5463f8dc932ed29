#include "models/nodes/quiz_node_data.h"

namespace models {

namespace json = framework::json;

namespace {

constexpr auto kQuizRadioNodeDataFields = json::fields<QuizRadioNodeData>(
    "QuizRadioNodeData", node_keys::text, node_keys::nodeId, node_keys::nodeType,
    json::field("key", &QuizRadioNodeData::key),
    json::required("jsonId", &QuizRadioNodeData::jsonId),
    json::required("dimId", &QuizRadioNodeData::dimId),
    json::field("guidelines", &QuizRadioNodeData::guidelines),
    json::required("options", &QuizRadioNodeData::options));
constexpr auto kQuizSelectNodeDataFields = json::fields<QuizSelectNodeData>(
    "QuizSelectNodeData", node_keys::text, node_keys::nodeId, node_keys::nodeType,
    json::field("key", &QuizSelectNodeData::key),
    json::required("jsonId", &QuizSelectNodeData::jsonId),
    json::required("dimId", &QuizSelectNodeData::dimId),
    json::required("guidelines", &QuizSelectNodeData::guidelines),
    json::required("options", &QuizSelectNodeData::options));
constexpr auto kQuizSliderNodeDataFields = json::fields<QuizSliderNodeData>(
    "QuizSliderNodeData", node_keys::text, node_keys::nodeId, node_keys::nodeType,
    json::field("key", &QuizSliderNodeData::key),
    json::required("jsonId", &QuizSliderNodeData::jsonId),
    json::required("dimId", &QuizSliderNodeData::dimId),
    json::field("guidelines", &QuizSliderNodeData::guidelines),
    json::required("max", &QuizSliderNodeData::max),
    json::required("min", &QuizSliderNodeData::min),
    json::required("left", &QuizSliderNodeData::left),
    json::required("right", &QuizSliderNodeData::right),
    json::required("coe", &QuizSliderNodeData::coe),
    json::required("step", &QuizSliderNodeData::step),
    json::required("value", &QuizSliderNodeData::value));
constexpr auto kQuizFillNodeDataFields = json::fields<QuizFillNodeData>(
    "QuizFillNodeData", node_keys::text, node_keys::nodeId, node_keys::nodeType,
    json::required("jsonId", &QuizFillNodeData::jsonId),
    json::required("dimId", &QuizFillNodeData::dimId),
    json::field("guidelines", &QuizFillNodeData::guidelines),
    json::required("options", &QuizFillNodeData::options),
    json::field("score", &QuizFillNodeData::score),
    json::field("referenceText", &QuizFillNodeData::referenceText),
    json::field("max", &QuizFillNodeData::max),
    json::field("maxLines", &QuizFillNodeData::maxLines));

}  // namespace

QuizRadioNodeData QuizRadioNodeData::fromJson(const framework::Json& j) {
    return kQuizRadioNodeDataFields.decode(j);
}
framework::Json QuizRadioNodeData::toJson() const { return kQuizRadioNodeDataFields.encode(*this); }

QuizSelectNodeData QuizSelectNodeData::fromJson(const framework::Json& j) {
    return kQuizSelectNodeDataFields.decode(j);
}
framework::Json QuizSelectNodeData::toJson() const {
    return kQuizSelectNodeDataFields.encode(*this);
}

QuizSliderNodeData QuizSliderNodeData::fromJson(const framework::Json& j) {
    return kQuizSliderNodeDataFields.decode(j);
}
framework::Json QuizSliderNodeData::toJson() const {
    return kQuizSliderNodeDataFields.encode(*this);
}

QuizFillNodeData QuizFillNodeData::fromJson(const framework::Json& j) {
    return kQuizFillNodeDataFields.decode(j);
}
framework::Json QuizFillNodeData::toJson() const { return kQuizFillNodeDataFields.encode(*this); }

}  // namespace models
