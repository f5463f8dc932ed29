#pragma once

#include <QHash>
#include <QList>
#include <string_view>

#include "framework/core/json/json.h"
#include "framework/core/json/json_dom_value.h"
#include "models/engine/info/node/chat_node_info.h"

namespace models::engine {

// The nodes of a flow graph by node id, in the order of the flow's JSON object: `first` and the
// settle node list follow that order.
class FlowNodes {
public:
    // Decodes the "nodes" object: keys are node ids in decimal, values graph nodes. Throws
    // framework::JsonTypeError (or JsonFormatError for a key that is not a decimal integer).
    static FlowNodes fromJson(const framework::Json& nodes);
    // The same, moving each node's data out of `nodes` instead of copying it.
    static FlowNodes fromJson(framework::Json&& nodes);
    // The same read from simdjson's tree, a repeated key read as Json reads it: in its first
    // place, with its last value.
    static FlowNodes fromDom(const framework::json::DomValue& nodes);
    // An object keyed by the node ids in decimal, in order.
    framework::Json toJson() const;

    const ChatNodeInfo* find(qint64 id) const;
    bool contains(qint64 id) const { return _byId.contains(id); }
    const QList<qint64>& ids() const { return _ids; }
    qsizetype size() const { return _ids.size(); }
    // Every node, in order.
    QList<ChatNodeInfo> values() const;

    // The first node in order that has no inputs; throws std::runtime_error when every node has
    // one (or there are none).
    const ChatNodeInfo& first() const;

private:
    // The id of a node under `key`; throws for a key that is no decimal integer or whose id is
    // taken.
    qint64 newId(std::string_view key) const;
    void add(qint64 id, ChatNodeInfo node);

    QList<qint64> _ids;
    QHash<qint64, ChatNodeInfo> _byId;
};

}  // namespace models::engine
