#include "models/nodes/base_node_data.h"

namespace models {

namespace json = framework::json;

namespace {

constexpr auto kBaseNodeDataReadFields = json::fields<BaseNodeData>(
    "BaseNodeData", node_keys::text, node_keys::nodeId, node_keys::nodeType);
constexpr auto kBaseNodeDataFields = json::fields<BaseNodeData>(
    "BaseNodeData", node_keys::text, node_keys::nodeId, node_keys::nodeType, node_keys::marks);

}  // namespace

bool BaseNodeData::hasMark(qint64 type) const {
    for (const MarkItemNodeData& mark : marks) {
        if (mark.type == type) return true;
    }
    return false;
}

MarkItemNodeData BaseNodeData::getMark(qint64 type) const {
    for (const MarkItemNodeData& mark : marks) {
        if (mark.type == type) return mark;
    }
    MarkItemNodeData detached;
    detached.type = type;
    return detached;
}

framework::Json BaseNodeData::toJson() const { return kBaseNodeDataFields.encode(*this); }

std::unique_ptr<BaseNodeData> BaseNodeData::clone() const {
    return std::make_unique<BaseNodeData>(*this);
}

BaseNodeData BaseNodeData::baseFromJson(const framework::Json& j) {
    return kBaseNodeDataReadFields.decode(j);
}

}  // namespace models
