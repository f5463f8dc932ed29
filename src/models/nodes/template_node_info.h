#pragma once

#include <QList>
#include <QString>
#include <optional>

#include "framework/core/json/json.h"
#include "models/nodes/base_node_data.h"

namespace models {

// One node of a studio template: its id, its title and its node record, decoded by node type
// through BaseNodeData::fromJson. Not the flow-graph node of models::engine.
struct TemplateNodeInfo {
    qint64 id = 0;
    QString text;
    NodeRecord info;
    // The node data as received when no record kind claims its node type: written back as is
    // (with the record's current text, nodeId and nodeType), so newer kinds survive a save.
    std::optional<framework::Json> unclaimedInfo;

    // `text` falls back to `label` when absent or null; throws framework::JsonTypeError when `id`,
    // both titles or the `info` object are missing.
    static TemplateNodeInfo fromJson(const framework::Json& j);
    // `id`, `text`, `info` in this order.
    framework::Json toJson() const;

    // A reply's node list: an array, or the JSON text of one.
    static QList<TemplateNodeInfo> listFromJson(const framework::Json& data);
    static framework::Json listToJson(const QList<TemplateNodeInfo>& nodes);
};

}  // namespace models
