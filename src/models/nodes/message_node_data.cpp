#include "models/nodes/message_node_data.h"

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

}  // namespace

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
