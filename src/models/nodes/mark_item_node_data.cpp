#include "models/nodes/mark_item_node_data.h"

#include "framework/core/json/json_fields.h"

namespace models {

namespace json = framework::json;

namespace {

constexpr auto kMarkItemNodeDataFields = json::fields<MarkItemNodeData>(
    "MarkItemNodeData", json::required("type", &MarkItemNodeData::type),
    json::required("text", &MarkItemNodeData::text), json::field("value", &MarkItemNodeData::value),
    json::field("timestamp", &MarkItemNodeData::timestamp),
    json::field("nodeType", &MarkItemNodeData::nodeType));

}  // namespace

QString MarkItemNodeData::toString() const {
    return QStringLiteral("MarkItemNodeData{type: %1, text: %2, timestamp: %3}")
        .arg(type)
        .arg(text)
        .arg(timestamp);
}

MarkItemNodeData MarkItemNodeData::fromJson(const framework::Json& j) {
    MarkItemNodeData mark = kMarkItemNodeDataFields.decode(j);
    framework::json::checkNestingOf(mark.value, "value");
    return mark;
}

framework::Json MarkItemNodeData::toJson() const { return kMarkItemNodeDataFields.encode(*this); }

}  // namespace models
