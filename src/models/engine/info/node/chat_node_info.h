#pragma once

#include <QList>
#include <QString>
#include <memory>
#include <optional>

#include "framework/core/json/json.h"
#include "framework/core/json/json_dom_value.h"

namespace models {
class BaseNodeData;
}

namespace models::engine {

// One end of a connection: the id of the node at the other end (any number, truncated). Other
// keys of a connection object are dropped.
struct NodeConnection {
    qint64 node = 0;

    static NodeConnection fromJson(const framework::Json& j);
    static NodeConnection fromDom(const framework::json::DomValue& v);
    framework::Json toJson() const;
};
using NodeInputConnection = NodeConnection;
using NodeOutputConnection = NodeConnection;

// A port's connections; `connections` is required.
struct NodeConnections {
    QList<NodeConnection> connections;

    static NodeConnections fromJson(const framework::Json& j);
    static NodeConnections fromDom(const framework::json::DomValue& v);
    framework::Json toJson() const;
};
using NodeInputConnections = NodeConnections;
using NodeOutputConnections = NodeConnections;

struct ChatNodeInputs {
    std::optional<NodeInputConnections> chatPre;

    bool hasInputs() const { return chatPre && !chatPre->connections.isEmpty(); }

    static ChatNodeInputs fromJson(const framework::Json& j);
    static ChatNodeInputs fromDom(const framework::json::DomValue& v);
    framework::Json toJson() const;
};

// `chatNext` is the port the walks follow; `funNext` is carried and never followed.
struct ChatNodeOutputs {
    std::optional<NodeOutputConnections> chatNext;
    std::optional<NodeOutputConnections> funNext;

    bool hasChatNext() const { return chatNext && !chatNext->connections.isEmpty(); }

    static ChatNodeOutputs fromJson(const framework::Json& j);
    static ChatNodeOutputs fromDom(const framework::json::DomValue& v);
    framework::Json toJson() const;
};

// One node of a flow graph. `data` is the node record as a JSON object (it holds `nodeType`);
// its null values are kept and read as absent by the record decoders. `id`, `name`, `label` and
// `data` are required; decoding throws framework::JsonTypeError naming the key.
struct ChatNodeInfo {
    qint64 id = 0;
    QString name;
    QString label;
    framework::Json data = framework::Json::object();
    std::optional<ChatNodeInputs> inputs;
    std::optional<ChatNodeOutputs> outputs;

    // `data.text` as text (a number or other value in its JSON form), else "NaN".
    QString text() const;
    bool hasInputs() const { return inputs && inputs->hasInputs(); }
    bool hasChatNext() const { return outputs && outputs->hasChatNext(); }
    // The id named by the first `chatNext` connection.
    std::optional<qint64> firstNextId() const;

    // `data.nodeType` as an integer (truncated), 0 when absent or null; throws
    // framework::JsonTypeError when it is not a number.
    qint64 nodeType() const;
    // The questionnaire, exercise or navigation record of `data`, decoded afresh on every call
    // by the class its `nodeType` names; nullptr for a node type outside that table or none.
    // Throws framework::JsonTypeError when the chosen record cannot be decoded.
    std::unique_ptr<BaseNodeData> getInfo() const;

    static ChatNodeInfo fromJson(const framework::Json& j);
    // The same, moving `data` out of `j` instead of copying it.
    static ChatNodeInfo fromJson(framework::Json&& j);
    // The same read from simdjson's tree; only `data` is built as Json.
    static ChatNodeInfo fromDom(const framework::json::DomValue& v);
    framework::Json toJson() const;
};

}  // namespace models::engine
