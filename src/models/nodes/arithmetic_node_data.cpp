#include "models/nodes/arithmetic_node_data.h"

namespace models {

namespace json = framework::json;

namespace {

constexpr auto kArithmeticNodeDataFields = json::fields<ArithmeticNodeData>(
    "ArithmeticNodeData", node_keys::text, node_keys::nodeId, node_keys::nodeType, node_keys::marks,
    json::required("left", &ArithmeticNodeData::left),
    json::required("right", &ArithmeticNodeData::right),
    json::required("operator", &ArithmeticNodeData::operatorType),
    json::required("totalTimer", &ArithmeticNodeData::totalTimer),
    json::required("totalSeconds", &ArithmeticNodeData::totalSeconds),
    json::required("perSeconds", &ArithmeticNodeData::perSeconds));

}  // namespace

ArithmeticNodeData ArithmeticNodeData::fromJson(const framework::Json& j) {
    return kArithmeticNodeDataFields.decode(j);
}
framework::Json ArithmeticNodeData::toJson() const {
    return kArithmeticNodeDataFields.encode(*this);
}

}  // namespace models
