#include "models/nodes/message_node_data.h"

#include "models/nodes/exercise_node_data.h"
#include "models/nodes/flow_step_node_data.h"
#include "models/nodes/input_node_data.h"

namespace models {

namespace json = framework::json;

namespace {

constexpr auto kDeviceSettingNodeDataFields = json::fields<DeviceSettingNodeData>(
    "DeviceSettingNodeData", node_keys::text, node_keys::nodeId, node_keys::nodeType,
    node_keys::marks, json::required("deviceType", &DeviceSettingNodeData::deviceType),
    json::required("editable", &DeviceSettingNodeData::editable),
    json::required("revert", &DeviceSettingNodeData::revert),
    json::required("options", &DeviceSettingNodeData::options));
constexpr auto kDataVisualNodeDataFields = json::fields<DataVisualNodeData>(
    "DataVisualNodeData", node_keys::text, node_keys::nodeId, node_keys::nodeType,
    json::required("visualType", &DataVisualNodeData::visualType),
    json::required("img", &DataVisualNodeData::img));
constexpr auto kVectorLoaderDataFields = json::fields<VectorLoaderData>(
    "VectorLoaderData", json::required("embeddingType", &VectorLoaderData::embeddingType),
    json::required("dataId", &VectorLoaderData::dataId),
    json::required("topN", &VectorLoaderData::topN),
    json::required("minScore", &VectorLoaderData::minScore));

constexpr auto kCollNodeDataFields = json::fields<CollNodeData>(
    "CollNodeData", node_keys::text, node_keys::nodeId, node_keys::nodeType,
    json::field("vadTimeout", &CollNodeData::vadTimeout),
    json::field("llmEnabled", &CollNodeData::llmEnabled));
constexpr auto kActivityCreateNodeDataFields = json::fields<ActivityCreateNodeData>(
    "ActivityCreateNodeData", node_keys::text, node_keys::nodeId, node_keys::nodeType,
    json::required("custom", &ActivityCreateNodeData::custom),
    json::required("icon", &ActivityCreateNodeData::icon),
    json::required("variable", &ActivityCreateNodeData::variable),
    json::field("explain", &ActivityCreateNodeData::explain),
    json::required("categories", &ActivityCreateNodeData::categories));

NodeRecord collectionItem(const framework::Json& item) {
    json::expectObject(item, "items");
    const qint64 type = item.contains("nodeType") && item["nodeType"].is_number()
                            ? json::toInt(item["nodeType"], "nodeType")
                            : 0;
    switch (type) {
        case 101:
            return NodeRecord(std::make_unique<TextNodeData>(TextNodeData::fromJson(item)));
        case 107:
            return NodeRecord(std::make_unique<VideoInfoData>(VideoInfoData::fromJson(item)));
        case 201:
            return NodeRecord(std::make_unique<InputNodeData>(InputNodeData::fromJson(item)));
        default:
            return NodeRecord(BaseNodeData::fromJson(item));
    }
}

}  // namespace

CollNodeData CollNodeData::fromJson(const framework::Json& j) {
    json::expectObject(j, "CollNodeData");
    CollNodeData record;
    for (const framework::Json& item : json::requireArray(j, "items")) {
        record.items.append(collectionItem(item));
    }
    kCollNodeDataFields.decodeInto(j, record);
    return record;
}

framework::Json CollNodeData::toJson() const {
    framework::Json items = framework::Json::array();
    for (const NodeRecord& item : this->items) items.push_back(item.toJson());
    return {{"text", text},   {"nodeId", nodeId},         {"nodeType", nodeType},
            {"items", items}, {"vadTimeout", vadTimeout}, {"llmEnabled", llmEnabled}};
}

ActivityCreateNodeData ActivityCreateNodeData::fromJson(const framework::Json& j) {
    return kActivityCreateNodeDataFields.decode(j);
}

framework::Json ActivityCreateNodeData::toJson() const {
    return kActivityCreateNodeDataFields.encode(*this);
}

DeviceSettingNodeData DeviceSettingNodeData::fromJson(const framework::Json& j) {
    return kDeviceSettingNodeDataFields.decode(j);
}
framework::Json DeviceSettingNodeData::toJson() const {
    return kDeviceSettingNodeDataFields.encode(*this);
}

DataVisualNodeData DataVisualNodeData::fromJson(const framework::Json& j) {
    return kDataVisualNodeDataFields.decode(j);
}
framework::Json DataVisualNodeData::toJson() const {
    return kDataVisualNodeDataFields.encode(*this);
}

VectorLoaderData VectorLoaderData::fromJson(const framework::Json& j) {
    return kVectorLoaderDataFields.decode(j);
}
framework::Json VectorLoaderData::toJson() const { return kVectorLoaderDataFields.encode(*this); }

}  // namespace models
