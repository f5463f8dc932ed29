#pragma once

#include <QList>
#include <QString>
#include <optional>

#include "framework/core/json/json.h"
#include "models/nodes/base_node_data.h"

namespace models {

// One function of a permission module as the server offers it. Required: text, nodeId,
// nodeType, code, funType.
class PermissionFunNodeData final : public NodeDataOf<PermissionFunNodeData> {
public:
    QString code;
    std::optional<QString> description;
    qint64 funType = 0;

    static PermissionFunNodeData fromJson(const framework::Json& j);
    framework::Json toJson() const override;
};

// A permission module of an application. Required: text, nodeId, nodeType, code, jsonId,
// funType; `functions` stays empty (not an empty list) when absent or null.
class PermissionModuleNodeData final : public NodeDataOf<PermissionModuleNodeData> {
public:
    QString code;
    std::optional<QString> description;
    qint64 jsonId = 0;
    qint64 funType = 0;
    std::optional<QList<PermissionFunNodeData>> functions;

    static PermissionModuleNodeData fromJson(const framework::Json& j);
    framework::Json toJson() const override;
};

// A node of the permission tree the administrator ticks: a module with its functions as
// children, or a function without children. `code` matches ticks between trees. Required:
// isModule, text, code, children, checked.
struct PermissionNodeData {
    bool isModule = false;
    QString text;
    QString code;
    std::optional<qint64> funType;
    std::optional<QString> description;
    QList<PermissionNodeData> children;
    bool checked = false;

    static PermissionNodeData fromJson(const framework::Json& j);
    framework::Json toJson() const;
    bool operator==(const PermissionNodeData&) const = default;
};

}  // namespace models
