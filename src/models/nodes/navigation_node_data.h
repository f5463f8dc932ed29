#pragma once

#include <QList>
#include <QString>
#include <optional>

#include "models/nodes/base_node_data.h"

namespace models {

// The records of a navigation flow and its function node. None of them reads or writes `marks`.

// A navigation category (327). `contentNodes` is not in JSON: the records of the nodes on the
// category's chain, filled by NavFlowInfo::parseCategories.
class NavCategoryNodeData final : public NodeDataOf<NavCategoryNodeData> {
public:
    qint64 fixedNodeId = 0;
    qint64 index = 0;
    QList<NodeRecord> contentNodes;

    static NavCategoryNodeData fromJson(const framework::Json& j);
    framework::Json toJson() const override;
};

// The keys of a navigation entry; not decoded by itself.
class BaseNavNodeData : public BaseNodeData {
public:
    std::optional<qint64> jsonId;
    std::optional<QString> img;
    std::optional<qint64> tableType;
    qint64 navType = 0;
    qint64 modeType = 0;
    std::optional<qint64> contentType;
    std::optional<QString> intro;
    std::optional<QString> minutes;
    qint64 stars = 0;
    // The label of `contentType` on the item cards (absent counts as 1; unlisted values "记录").
    QString contentTypeLabel() const;

    framework::Json toJson() const override;

protected:
    // Fills the entry's keys into a record of a derived class.
    static void decodeInto(const framework::Json& j, BaseNavNodeData& record);
};

// A quiz entry (330).
class NavQuizNodeData final : public NodeDataOf<NavQuizNodeData, BaseNavNodeData> {
public:
    static NavQuizNodeData fromJson(const framework::Json& j);
    framework::Json toJson() const override;
};

// A tool entry (326).
class NavToolsNodeData final : public NodeDataOf<NavToolsNodeData, BaseNavNodeData> {
public:
    static NavToolsNodeData fromJson(const framework::Json& j);
    framework::Json toJson() const override;
};

// A function node (302): carried, never evaluated.
class FunNodeData final : public NodeDataOf<FunNodeData> {
public:
    qint64 targetId = 0;
    QString targetValue;
    QString operatorType;

    static FunNodeData fromJson(const framework::Json& j);
    framework::Json toJson() const override;
};

}  // namespace models
