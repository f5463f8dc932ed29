#include "models/engine/info/chat_flow_info.h"

#include <QSet>
#include <algorithm>

#include "framework/core/json/json_fields_dom.h"
#include "models/models_logging.h"

namespace models::engine {

namespace {

constexpr qint64 kQuestionNodeTypes[] = {111, 207, 209, 208, 213, 200, 201, 204, 206};
constexpr qint64 kLocallyRunnableNodeTypes[] = {101, 142, 209, 213, 115, 334, 308,
                                                351, 116, 156, 212, 140, 469};

}  // namespace

bool isQuestionNodeType(qint64 nodeType) {
    return std::ranges::find(kQuestionNodeTypes, nodeType) != std::end(kQuestionNodeTypes);
}

bool isLocallyRunnableNodeType(qint64 nodeType) {
    return std::ranges::find(kLocallyRunnableNodeTypes, nodeType) !=
           std::end(kLocallyRunnableNodeTypes);
}

const ChatNodeInfo* ChatFlowInfo::current() const {
    return _currentId ? nodes.find(*_currentId) : nullptr;
}

bool ChatFlowInfo::setCurrent(qint64 nodeId) {
    if (!nodes.contains(nodeId)) return false;
    _currentId = nodeId;
    return true;
}

const ChatNodeInfo* ChatFlowInfo::nextChatNode() {
    const ChatNodeInfo* node = current();
    if (!node) {
        const ChatNodeInfo& start = first();
        _currentId = start.id;
        return &start;
    }
    const std::optional<qint64> next = node->firstNextId();
    if (!next) return nullptr;
    const ChatNodeInfo* target = nodes.find(*next);
    if (!target) {
        qCWarning(lcFlow) << "Flow node" << node->id << "connects to a missing node" << *next;
        return nullptr;
    }
    _currentId = *next;
    return target;
}

const QList<qint64>& ChatFlowInfo::executedNodeIdList() const {
    if (_executedNodeIdList) return *_executedNodeIdList;
    QList<qint64> ids;
    QSet<qint64> visited;
    const ChatNodeInfo* node = &first();
    while (node && !visited.contains(node->id)) {
        visited.insert(node->id);
        if (isQuestionNodeType(node->nodeType())) ids.append(node->id);
        const std::optional<qint64> next = node->firstNextId();
        node = next ? nodes.find(*next) : nullptr;
    }
    _executedNodeIdList = std::move(ids);
    return *_executedNodeIdList;
}

bool ChatFlowInfo::isReturnable(qint64 nodeId) const {
    if (nodeId <= 0) return false;
    const QList<qint64>& ids = executedNodeIdList();
    return ids.indexOf(nodeId) > 0;
}

const ChatNodeInfo* ChatFlowInfo::getBackExecutedNode(qint64 nodeId) const {
    if (!isReturnable(nodeId)) return nullptr;
    const QList<qint64>& ids = executedNodeIdList();
    const qint64 previous = ids.at(ids.indexOf(nodeId) - 1);
    return previous > 0 ? nodes.find(previous) : nullptr;
}

qsizetype ChatFlowInfo::currentBranchNodesCount() const {
    qsizetype count = 0;
    for (qint64 id : nodes.ids()) {
        if (isQuestionNodeType(nodes.find(id)->nodeType())) ++count;
    }
    return count;
}

bool ChatFlowInfo::checkAllNodesSupported(std::initializer_list<qint64> alsoRunnable) const {
    try {
        for (qint64 id : nodes.ids()) {
            const qint64 type = nodes.find(id)->nodeType();
            if (!isLocallyRunnableNodeType(type) &&
                std::ranges::find(alsoRunnable, type) == std::ranges::end(alsoRunnable))
                return false;
        }
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

ChatFlowInfo ChatFlowInfo::fromJson(const framework::Json& j) {
    framework::json::expectObject(j, "ChatFlowInfo");
    ChatFlowInfo flow;
    flow.id = framework::json::requireString(j, "id");
    flow.nodes = FlowNodes::fromJson(framework::json::requireObject(j, "nodes"));
    flow.chatFlowType = framework::json::optInt(j, "chatFlowType").value_or(7);
    return flow;
}

ChatFlowInfo ChatFlowInfo::fromJson(framework::Json&& j) {
    framework::json::expectObject(j, "ChatFlowInfo");
    ChatFlowInfo flow;
    flow.id = framework::json::requireString(j, "id");
    framework::json::requireObject(j, "nodes");
    flow.nodes = FlowNodes::fromJson(std::move(j["nodes"]));
    flow.chatFlowType = framework::json::optInt(j, "chatFlowType").value_or(7);
    return flow;
}

ChatFlowInfo ChatFlowInfo::fromDom(const framework::json::DomValue& j) {
    namespace fields = framework::json::fields_detail;
    fields::expectDomObject(j, "ChatFlowInfo");
    ChatFlowInfo flow;
    framework::json::DomValue v;
    fields::findDom(j, "id", true, "string", v);
    fields::readDom(v, "id", flow.id);
    fields::findDom(j, "nodes", true, "object", v);
    flow.nodes = FlowNodes::fromDom(v);
    if (fields::findDom(j, "chatFlowType", false, "number", v)) {
        fields::readDom(v, "chatFlowType", flow.chatFlowType);
    }
    return flow;
}

framework::Json ChatFlowInfo::toJson() const {
    return framework::Json{{"id", id}, {"nodes", nodes.toJson()}, {"chatFlowType", chatFlowType}};
}

}  // namespace models::engine
