#include "models/nodes/matrix_node_data.h"

#include "framework/core/json/json_fields.h"
#include "models/nodes/exercise_node_data.h"
#include "models/nodes/input_node_data.h"
#include "models/nodes/quiz_node_data.h"

namespace models {

namespace json = framework::json;

namespace {

constexpr auto kMatrixItemDataFields =
    json::fields<MatrixItemData>("MatrixItemData", json::required("text", &MatrixItemData::text),
                                 json::required("nodeType", &MatrixItemData::nodeType),
                                 json::field("nodeData", &MatrixItemData::nodeData));

constexpr auto kMatrixNodeDataFields = json::fields<MatrixNodeData>(
    "MatrixNodeData", node_keys::text, node_keys::nodeId, node_keys::nodeType,
    json::required("items", &MatrixNodeData::items),
    json::field("layoutMode", &MatrixNodeData::layoutMode),
    json::field("isShowOcr", &MatrixNodeData::isShowOcr),
    json::field("agentName", &MatrixNodeData::agentName));

template <class Record>
NodeRecord decoded(const framework::Json& data) {
    json::expectObject(data, "nodeData");
    return NodeRecord(std::make_unique<Record>(Record::fromJson(data)));
}

std::optional<NodeRecord> question(qint64 nodeType, const framework::Json& data) {
    switch (nodeType) {
        case 140:
            return decoded<BreathNodeData>(data);
        case 200:
            return decoded<SelectNodeData>(data);
        case 201:
            return decoded<InputNodeData>(data);
        case 204:
            return decoded<DatepickerNodeData>(data);
        case 206:
            return decoded<SliderNodeData>(data);
        case 207:
            return decoded<QuizSliderNodeData>(data);
        case 208:
            return decoded<QuizSelectNodeData>(data);
        case 209:
            return decoded<QuizRadioNodeData>(data);
        default:
            return std::nullopt;
    }
}

}  // namespace

BaseNodeData* MatrixItemData::info() const {
    if (!_info) _info = question(nodeType, nodeData);
    return _info ? _info->get() : nullptr;
}

MatrixItemData MatrixItemData::fromJson(const framework::Json& j) {
    return kMatrixItemDataFields.decode(j);
}
framework::Json MatrixItemData::toJson() const { return kMatrixItemDataFields.encode(*this); }

MatrixNodeData MatrixNodeData::fromJson(const framework::Json& j) {
    return kMatrixNodeDataFields.decode(j);
}
framework::Json MatrixNodeData::toJson() const { return kMatrixNodeDataFields.encode(*this); }

}  // namespace models
