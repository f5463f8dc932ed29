#pragma once

#include <QList>
#include <QString>

#include "framework/core/json/json.h"
#include "framework/core/json/json_dom_value.h"
#include "models/engine/info/flow_nodes.h"

namespace models {
class NavCategoryNodeData;
}

namespace models::engine {

// A flow graph without a cursor: the base of navigation flows. Same JSON form as ChatFlowInfo.
class BaseFlowInfo {
public:
    QString id;
    FlowNodes nodes;
    qint64 chatFlowType = 7;

    virtual ~BaseFlowInfo() = default;

    const ChatNodeInfo& first() const { return nodes.first(); }
    // The category nodes (record node type 327), in order, as their records. Throws
    // std::runtime_error when a node has no record, framework::JsonDecodeError when one fails.
    QList<NavCategoryNodeData> getNodes() const;

    framework::Json toJson() const;

protected:
    static void decodeInto(const framework::Json& j, BaseFlowInfo& flow, qint64 defaultFlowType);
    static void decodeDomInto(const framework::json::DomValue& j, BaseFlowInfo& flow,
                              qint64 defaultFlowType);
};

}  // namespace models::engine
