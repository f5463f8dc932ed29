#pragma once

#include <QList>
#include <QString>

#include "framework/models/lobby/option_item.h"
#include "models/nodes/base_node_data.h"

namespace models {

// The records of the tenant configuration and of the comparison datasets. None of them reads or
// writes `marks`.

// The tenant's LLM provider configuration: `config` a provider definition table as JSON text
// (empty for none), `options` one entry per provider, its text the provider id and its value the
// API key. Never log or show `options`.
class ProviderConfigNodeData final : public NodeDataOf<ProviderConfigNodeData> {
public:
    QString config;
    QList<framework::OptionItem> options;

    static ProviderConfigNodeData fromJson(const framework::Json& j);
    framework::Json toJson() const override;
};

// A personal-agent package offered to the tenant.
class PackageConfigNodeData final : public NodeDataOf<PackageConfigNodeData> {
public:
    qint64 language = 0;
    QString img;
    QString description;

    static PackageConfigNodeData fromJson(const framework::Json& j);
    framework::Json toJson() const override;
};

// A map package offered to the tenant. `packageUrl` is kept as text; whoever downloads it checks
// it as a package download.
class MapConfigNodeData final : public NodeDataOf<MapConfigNodeData> {
public:
    QString key;
    QString packageUrl;
    qint64 version = 0;

    static MapConfigNodeData fromJson(const framework::Json& j);
    framework::Json toJson() const override;
};

// A hospital department of the tenant; `text` is its name.
class ConfigDeptNodeData final : public NodeDataOf<ConfigDeptNodeData> {
public:
    qint64 deptId = 0;

    static ConfigDeptNodeData fromJson(const framework::Json& j);
    framework::Json toJson() const override;
};

// A dataset offered for comparison; `text` is its display name.
class CompareDatasetNodeData final : public NodeDataOf<CompareDatasetNodeData> {
public:
    QString code;
    QString tableName;
    QString description;

    static CompareDatasetNodeData fromJson(const framework::Json& j);
    framework::Json toJson() const override;
};

}  // namespace models
