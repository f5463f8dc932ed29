#include "models/engine/info/nav_flow_info.h"

#include <QSet>
#include <stdexcept>

namespace models::engine {

void NavFlowInfo::parseCategories() {
    if (getNodes().isEmpty()) return;
    QList<NavCategoryNodeData> parsed;
    for (qint64 id : nodes.ids()) {
        const ChatNodeInfo& node = *nodes.find(id);
        if (node.nodeType() != 327) continue;
        NavCategoryNodeData category = NavCategoryNodeData::fromJson(node.data);
        findCategoryList(node, category);
        parsed.append(std::move(category));
    }
    categories = std::move(parsed);
}

void NavFlowInfo::findCategoryList(const ChatNodeInfo& node, NavCategoryNodeData& category) const {
    QSet<qint64> visited{node.id};
    const ChatNodeInfo* x = &node;
    while (const std::optional<qint64> next = x->firstNextId()) {
        const ChatNodeInfo* y = nodes.find(*next);
        if (!y) {
            throw std::runtime_error("navigation node " + std::to_string(x->id) +
                                     " connects to a missing node " + std::to_string(*next));
        }
        if (visited.contains(y->id) || y->nodeType() == 327) return;
        visited.insert(y->id);
        if (std::unique_ptr<BaseNodeData> record = y->getInfo()) {
            category.contentNodes.append(NodeRecord(std::move(record)));
        }
        x = y;
    }
}

NavFlowInfo NavFlowInfo::fromJson(const framework::Json& j) {
    NavFlowInfo flow;
    decodeInto(j, flow, 26);
    return flow;
}

NavFlowInfo NavFlowInfo::fromDom(const framework::json::DomValue& j) {
    NavFlowInfo flow;
    decodeDomInto(j, flow, 26);
    return flow;
}

}  // namespace models::engine
