#pragma once

#include <QList>

#include "models/engine/info/base_flow_info.h"
#include "models/nodes/navigation_node_data.h"

namespace models::engine {

// A navigation flow: one chain of category nodes, each followed by its content nodes.
// `chatFlowType` is 26 when absent; `categories` is empty until parseCategories.
class NavFlowInfo : public BaseFlowInfo {
public:
    NavFlowInfo() { chatFlowType = 26; }

    QList<NavCategoryNodeData> categories;

    // Rebuilds `categories` from the category nodes, each with its content; leaves them as they
    // are when the flow has no category node. Throws as getNodes and findCategoryList do.
    void parseCategories();
    // Appends to the category's content the records of the nodes after `node` on its chain, up
    // to the next category node, the end of the chain or a node met again. Throws
    // std::runtime_error when a connection names a missing node.
    void findCategoryList(const ChatNodeInfo& node, NavCategoryNodeData& category) const;

    static NavFlowInfo fromJson(const framework::Json& j);
    // The same read from simdjson's tree (the flow's text: json::DomDocument).
    static NavFlowInfo fromDom(const framework::json::DomValue& j);
};

}  // namespace models::engine
