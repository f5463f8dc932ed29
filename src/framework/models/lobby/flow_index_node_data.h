#pragma once

#include <QList>
#include <QString>
#include <optional>

#include "framework/core/json/json.h"
#include "framework/models/lobby/option_item.h"

namespace framework {

// An index entry of a flow that the account may use; the permission answer lists these by group.
struct FlowIndexNodeData {
    qint64 nodeId = -1;
    QString text;
    qint64 nodeType = 0;
    qint64 recordType = -1;
    std::optional<qint64> flowType;
    std::optional<qint64> subType;
    qint64 jsonId = -1;
    qint64 group = 0;
    QString key;
    QString img;
    std::optional<QString> description;
    std::optional<QList<OptionItem>> options;

    static FlowIndexNodeData fromJson(const Json& j);
    Json toJson() const;
    bool operator==(const FlowIndexNodeData&) const = default;
};

}  // namespace framework
