#include "models/nodes/permission_node_data.h"

namespace models {

namespace json = framework::json;

namespace {

constexpr auto kPermissionFunNodeDataFields = json::fields<PermissionFunNodeData>(
    "PermissionFunNodeData", node_keys::text, node_keys::nodeId, node_keys::nodeType,
    json::required("code", &PermissionFunNodeData::code),
    json::field("description", &PermissionFunNodeData::description),
    json::required("funType", &PermissionFunNodeData::funType));

constexpr auto kPermissionModuleNodeDataFields = json::fields<PermissionModuleNodeData>(
    "PermissionModuleNodeData", node_keys::text, node_keys::nodeId, node_keys::nodeType,
    json::required("code", &PermissionModuleNodeData::code),
    json::field("description", &PermissionModuleNodeData::description),
    json::required("jsonId", &PermissionModuleNodeData::jsonId),
    json::required("funType", &PermissionModuleNodeData::funType),
    json::field("functions", &PermissionModuleNodeData::functions));

constexpr auto kPermissionNodeDataFields = json::fields<PermissionNodeData>(
    "PermissionNodeData", json::required("isModule", &PermissionNodeData::isModule),
    json::required("text", &PermissionNodeData::text),
    json::required("code", &PermissionNodeData::code),
    json::field("funType", &PermissionNodeData::funType),
    json::field("description", &PermissionNodeData::description),
    json::required("children", &PermissionNodeData::children),
    json::required("checked", &PermissionNodeData::checked));

}  // namespace

PermissionFunNodeData PermissionFunNodeData::fromJson(const framework::Json& j) {
    return kPermissionFunNodeDataFields.decode(j);
}
framework::Json PermissionFunNodeData::toJson() const {
    return kPermissionFunNodeDataFields.encode(*this);
}

PermissionModuleNodeData PermissionModuleNodeData::fromJson(const framework::Json& j) {
    return kPermissionModuleNodeDataFields.decode(j);
}
framework::Json PermissionModuleNodeData::toJson() const {
    return kPermissionModuleNodeDataFields.encode(*this);
}

PermissionNodeData PermissionNodeData::fromJson(const framework::Json& j) {
    return kPermissionNodeDataFields.decode(j);
}
framework::Json PermissionNodeData::toJson() const {
    return kPermissionNodeDataFields.encode(*this);
}

}  // namespace models
