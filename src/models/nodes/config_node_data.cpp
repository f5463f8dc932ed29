#include "models/nodes/config_node_data.h"

namespace models {

namespace json = framework::json;

namespace {

constexpr auto kProviderConfigNodeDataFields = json::fields<ProviderConfigNodeData>(
    "ProviderConfigNodeData", node_keys::text, node_keys::nodeId, node_keys::nodeType,
    json::required("config", &ProviderConfigNodeData::config),
    json::required("options", &ProviderConfigNodeData::options));
constexpr auto kPackageConfigNodeDataFields = json::fields<PackageConfigNodeData>(
    "PackageConfigNodeData", node_keys::text, node_keys::nodeId, node_keys::nodeType,
    json::required("language", &PackageConfigNodeData::language),
    json::required("img", &PackageConfigNodeData::img),
    json::required("description", &PackageConfigNodeData::description));
constexpr auto kMapConfigNodeDataFields = json::fields<MapConfigNodeData>(
    "MapConfigNodeData", node_keys::text, node_keys::nodeId, node_keys::nodeType,
    json::required("key", &MapConfigNodeData::key),
    json::required("packageUrl", &MapConfigNodeData::packageUrl),
    json::required("version", &MapConfigNodeData::version));
constexpr auto kConfigDeptNodeDataFields = json::fields<ConfigDeptNodeData>(
    "ConfigDeptNodeData", node_keys::text, node_keys::nodeId, node_keys::nodeType,
    json::required("deptId", &ConfigDeptNodeData::deptId));
constexpr auto kCompareDatasetNodeDataFields = json::fields<CompareDatasetNodeData>(
    "CompareDatasetNodeData", node_keys::text, node_keys::nodeId, node_keys::nodeType,
    json::required("code", &CompareDatasetNodeData::code),
    json::required("tableName", &CompareDatasetNodeData::tableName),
    json::required("description", &CompareDatasetNodeData::description));

}  // namespace

ProviderConfigNodeData ProviderConfigNodeData::fromJson(const framework::Json& j) {
    return kProviderConfigNodeDataFields.decode(j);
}
framework::Json ProviderConfigNodeData::toJson() const {
    return kProviderConfigNodeDataFields.encode(*this);
}

PackageConfigNodeData PackageConfigNodeData::fromJson(const framework::Json& j) {
    return kPackageConfigNodeDataFields.decode(j);
}
framework::Json PackageConfigNodeData::toJson() const {
    return kPackageConfigNodeDataFields.encode(*this);
}

MapConfigNodeData MapConfigNodeData::fromJson(const framework::Json& j) {
    return kMapConfigNodeDataFields.decode(j);
}
framework::Json MapConfigNodeData::toJson() const { return kMapConfigNodeDataFields.encode(*this); }

ConfigDeptNodeData ConfigDeptNodeData::fromJson(const framework::Json& j) {
    return kConfigDeptNodeDataFields.decode(j);
}
framework::Json ConfigDeptNodeData::toJson() const {
    return kConfigDeptNodeDataFields.encode(*this);
}

CompareDatasetNodeData CompareDatasetNodeData::fromJson(const framework::Json& j) {
    return kCompareDatasetNodeDataFields.decode(j);
}
framework::Json CompareDatasetNodeData::toJson() const {
    return kCompareDatasetNodeDataFields.encode(*this);
}

}  // namespace models
