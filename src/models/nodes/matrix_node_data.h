#pragma once

#include <QList>
#include <QString>
#include <optional>

#include "framework/core/json/json.h"
#include "models/nodes/base_node_data.h"

namespace models {

// One question of a matrix form: its title, the node type that chooses its record and the raw
// node JSON, decoded into the record on the first successful read of info().
class MatrixItemData {
public:
    QString text;
    qint64 nodeType = 0;
    framework::Json nodeData;  // kept exactly as received; null when absent

    // The question record for node types 140, 200, 201, 204, 206, 207, 208 and 209 (the same
    // object on every later read), else nullptr, tested again on each read. Throws
    // framework::JsonTypeError when `nodeData` is no object or lacks a key of the record; the
    // slot then stays empty.
    BaseNodeData* info() const;

    static MatrixItemData fromJson(const framework::Json& j);
    // `text`, `nodeType`, `nodeData` as received, whatever became of the decoded record.
    framework::Json toJson() const;

private:
    mutable std::optional<NodeRecord> _info;
};

// A form showing several questions at once.
class MatrixNodeData final : public NodeDataOf<MatrixNodeData> {
public:
    QList<MatrixItemData> items;
    qint64 layoutMode = 0;  // 1: a grid; else a vertical list
    bool isShowOcr = false;
    QString agentName;

    static MatrixNodeData fromJson(const framework::Json& j);
    framework::Json toJson() const override;
};

}  // namespace models
