#pragma once

#include <QList>
#include <QString>
#include <optional>

#include "framework/models/lobby/option_item.h"
#include "models/nodes/base_node_data.h"
#include "models/nodes/category_item_data.h"

namespace models {

// The records that chat messages carry as their `info`, decoded by their message.

// The node behind the device setting card; reads and writes `marks`.
class DeviceSettingNodeData final : public NodeDataOf<DeviceSettingNodeData> {
public:
    qint64 deviceType = 0;
    bool editable = false;
    bool revert = false;
    QList<framework::OptionItem> options;

    static DeviceSettingNodeData fromJson(const framework::Json& j);
    framework::Json toJson() const override;
};

// The node behind a data visual message: `visualType` 101 and 103 are drawing tests.
class DataVisualNodeData final : public NodeDataOf<DataVisualNodeData> {
public:
    qint64 visualType = 0;
    QString img;

    static DataVisualNodeData fromJson(const framework::Json& j);
    framework::Json toJson() const override;
};

// The parameters of a vector lookup: the `topN` best entries of embedding set `embeddingType` for
// data set `dataId` with a cosine similarity of at least `minScore`.
struct VectorLoaderData {
    qint64 embeddingType = 0;
    qint64 dataId = 0;
    qint64 topN = 0;
    double minScore = 0;

    static VectorLoaderData fromJson(const framework::Json& j);
    framework::Json toJson() const;
};

// A collection node: node records shown together on one card. `items` is required (text 101,
// video 107 and input 201 by their own records, the rest by the generic decoder); `vadTimeout`
// 2 and `llmEnabled` false when absent.
class CollNodeData final : public NodeDataOf<CollNodeData> {
public:
    QList<NodeRecord> items;
    qint64 vadTimeout = 2;
    bool llmEnabled = false;

    static CollNodeData fromJson(const framework::Json& j);
    framework::Json toJson() const override;
};

// The node behind the activity creation card; `explain` null when absent.
class ActivityCreateNodeData final : public NodeDataOf<ActivityCreateNodeData> {
public:
    qint64 custom = 0;
    QString icon;
    QString variable;
    std::optional<QString> explain;
    QList<CategoryItemData> categories;

    static ActivityCreateNodeData fromJson(const framework::Json& j);
    framework::Json toJson() const override;
};

}  // namespace models
