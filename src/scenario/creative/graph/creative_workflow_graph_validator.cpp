#include "scenario/creative/graph/creative_workflow_graph_validator.h"

#include <QHash>
#include <QSet>
#include <limits>
#include <string>

#include "velmora/core/utils/compact_json.h"

namespace scenario {

namespace {

constexpr qint64 kImageNode = 7;
constexpr qint64 kStartNode = 115;
constexpr qint64 kEndNode = 116;
const QSet<qint64> kAcceptedNodeTypes{7, 115, 101, 200, 201, 206, 204, 121, 116};
const QSet<qint64> kInteractiveNodeTypes{200, 201, 204, 206};

// A JSON integer that fits qint64; a real (1001.0 included) is none.
std::optional<qint64> graphInteger(const Json* value) {
    if (!value) return std::nullopt;
    if (value->is_number_unsigned()) {
        const auto u = value->get<std::uint64_t>();
        if (u > std::uint64_t(std::numeric_limits<qint64>::max())) return std::nullopt;
        return qint64(u);
    }
    if (value->is_number_integer()) return value->get<std::int64_t>();
    return std::nullopt;
}

const Json* graphMember(const Json& object, const char* key) {
    if (!object.is_object()) return nullptr;
    const auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

bool graphIsText(const Json* value) { return value && value->is_string(); }

bool graphIsNonBlankText(const Json* value) {
    return graphIsText(value) &&
           !QString::fromStdString(value->get_ref<const std::string&>()).trimmed().isEmpty();
}

bool graphIsNumber(const Json* value) { return value && value->is_number(); }

QString graphNodePath(qint64 id, const char* suffix = "") {
    return QStringLiteral("nodes.%1%2").arg(id).arg(QLatin1String(suffix));
}

struct RegisteredNode {
    qint64 id;
    qint64 nodeType;
    const Json* record;
};

struct InteractiveRule {
    qint64 nodeType;
    const char* code;
    bool (*holds)(const Json& data);
};

const InteractiveRule kInteractiveRules[] = {
    {200, "select_invalid",
     [](const Json& d) {
         const std::optional<qint64> max = graphInteger(graphMember(d, "max"));
         const Json* options = graphMember(d, "options");
         return max && (*max == 1 || *max == -1) && options && options->is_array() &&
                !options->empty();
     }},
    {201, "input_invalid",
     [](const Json& d) {
         const Json* required = graphMember(d, "required");
         return required && required->is_boolean() && graphInteger(graphMember(d, "max")) &&
                graphInteger(graphMember(d, "maxLines"));
     }},
    {206, "slider_invalid",
     [](const Json& d) {
         const Json* min = graphMember(d, "min");
         const Json* max = graphMember(d, "max");
         const Json* step = graphMember(d, "step");
         return graphIsNumber(min) && graphIsNumber(max) && graphIsNumber(step) &&
                step->get<double>() > 0 && max->get<double>() > min->get<double>();
     }},
    {204, "date_picker_invalid",
     [](const Json& d) {
         return graphInteger(graphMember(d, "dateType")) &&
                graphInteger(graphMember(d, "showType"));
     }},
};

bool imageDataHolds(const Json& data) {
    const Json* ref = graphMember(data, "assetRef");
    const Json* locks = graphMember(data, "resourceLocks");
    if (!ref || !ref->is_object()) return false;
    for (const char* key : {"assetId", "revision", "digest", "mediaType"}) {
        if (!graphIsText(graphMember(*ref, key))) return false;
    }
    return locks && locks->is_array() && locks->size() == 1 &&
           graphIsText(graphMember(data, "altText"));
}

}  // namespace

std::optional<QList<qint64>> CreativeWorkflowGraphValidator::_connectionNodeIds(const Json& node,
                                                                                const char* side,
                                                                                const char* port) {
    const Json* sideObject = graphMember(node, side);
    if (!sideObject || !sideObject->is_object()) return std::nullopt;
    const Json* portObject = graphMember(*sideObject, port);
    if (!portObject || !portObject->is_object()) return std::nullopt;
    const Json* connections = graphMember(*portObject, "connections");
    if (!connections || !connections->is_array()) return std::nullopt;
    QList<qint64> ids;
    for (const Json& connection : *connections) {
        const std::optional<qint64> id =
            connection.is_object() ? graphInteger(graphMember(connection, "node")) : std::nullopt;
        if (!id) return std::nullopt;
        ids.append(*id);
    }
    return ids;
}

void CreativeWorkflowGraphValidator::_validateInteractiveData(
    QList<CreativeWorkflowValidationIssue>& issues, qint64 nodeId, qint64 nodeType,
    const Json& data) {
    for (const InteractiveRule& rule : kInteractiveRules) {
        if (rule.nodeType == nodeType && !rule.holds(data)) {
            issues.append({QLatin1String(rule.code), graphNodePath(nodeId, ".data"), nodeId});
        }
    }
}

QByteArray CreativeWorkflowGraphValidator::_canonicalJson(const Json& value) {
    return velmora::compactJson(value, velmora::JsonKeyOrder::SortedUtf16);
}

QString CreativeWorkflowGraphValidator::_workflowDigest(const Json& graph) {
    return velmora::compactJsonSha256(graph, velmora::JsonKeyOrder::SortedUtf16);
}

CreativeWorkflowGraphValidation CreativeWorkflowGraphValidator::validate(const Json& graph) const {
    CreativeWorkflowGraphValidation result;
    QList<CreativeWorkflowValidationIssue>& issues = result.issues;
    const auto raise = [&issues](const char* code, const QString& path,
                                 std::optional<qint64> nodeId = std::nullopt) {
        issues.append({QLatin1String(code), path, nodeId});
    };

    const Json* graphId = graphMember(graph, "id");
    if (!graphIsText(graphId) || graphId->get_ref<const std::string&>().empty()) {
        raise("graph_id_invalid", QStringLiteral("id"));
    }
    const Json* nodes = graphMember(graph, "nodes");
    if (!nodes || !nodes->is_object() || nodes->empty()) {
        raise("nodes_invalid", QStringLiteral("nodes"));
        return result;
    }

    // Rule 3: each entry's own shape; a node is registered once its id and type hold.
    QList<RegisteredNode> registered;
    QHash<qint64, qsizetype> indexById;
    for (auto it = nodes->begin(); it != nodes->end(); ++it) {
        const QString key = QString::fromStdString(it.key());
        const QString at = QStringLiteral("nodes.") + key;
        const Json& node = it.value();
        if (!node.is_object()) {
            raise("node_invalid", at);
            continue;
        }
        const std::optional<qint64> id = graphInteger(graphMember(node, "id"));
        if (!id || QString::number(*id) != key || indexById.contains(*id)) {
            raise("node_id_invalid", at + QLatin1String(".id"));
            continue;
        }
        const Json* data = graphMember(node, "data");
        const std::optional<qint64> nodeType =
            data ? graphInteger(graphMember(*data, "nodeType")) : std::nullopt;
        if (!data || !data->is_object() || graphInteger(graphMember(*data, "nodeId")) != id ||
            !nodeType) {
            raise("node_data_invalid", at + QLatin1String(".data"), id);
            continue;
        }
        if (!kAcceptedNodeTypes.contains(*nodeType)) {
            raise("node_type_unsupported", at + QLatin1String(".data.nodeType"), id);
            continue;
        }
        if (!graphIsNonBlankText(graphMember(*data, "text"))) {
            raise("node_text_invalid", at + QLatin1String(".data.text"), id);
        }
        indexById.insert(*id, registered.size());
        registered.append({*id, *nodeType, &node});
    }
    if (registered.size() != qsizetype(nodes->size())) return result;

    // Rule 5: one start, one end.
    qsizetype starts = 0;
    qsizetype ends = 0;
    qint64 startId = 0;
    qint64 endId = 0;
    for (const RegisteredNode& n : registered) {
        if (n.nodeType == kStartNode) {
            ++starts;
            startId = n.id;
        } else if (n.nodeType == kEndNode) {
            ++ends;
            endId = n.id;
        }
    }
    if (starts != 1) raise("start_count_invalid", QStringLiteral("nodes"));
    if (ends != 1) raise("end_count_invalid", QStringLiteral("nodes"));

    // Rule 6: each node has at most one neighbour each way, and both ends of a link agree.
    const auto holds = [](const std::optional<QList<qint64>>& port, qint64 id) {
        return port && port->contains(id);
    };
    QHash<qint64, qint64> successor;
    for (const RegisteredNode& n : registered) {
        const Json& node = *n.record;
        const bool start = n.nodeType == kStartNode;
        const bool end = n.nodeType == kEndNode;
        const std::optional<QList<qint64>> outs = _connectionNodeIds(node, "outputs", "chatNext");
        std::optional<QList<qint64>> ins = _connectionNodeIds(node, "inputs", "chatPre");
        const Json* inputs = graphMember(node, "inputs");
        if (start && inputs && inputs->is_object() && !graphMember(*inputs, "chatPre")) {
            ins = QList<qint64>();
        }
        if (!outs || !ins) {
            raise("node_ports_invalid", graphNodePath(n.id), n.id);
            continue;
        }
        if (outs->size() > 1 || ins->size() > 1) {
            raise("node_branches", graphNodePath(n.id), n.id);
            continue;
        }
        if (end && !outs->isEmpty()) {
            raise("end_has_successor", graphNodePath(n.id), n.id);
        } else if (!end && outs->size() != 1) {
            raise("successor_missing", graphNodePath(n.id, ".outputs.chatNext"), n.id);
        }
        if (start && !ins->isEmpty()) {
            raise("start_has_predecessor", graphNodePath(n.id), n.id);
        } else if (!start && ins->size() != 1) {
            raise("predecessor_missing", graphNodePath(n.id, ".inputs.chatPre"), n.id);
        }
        if (outs->size() == 1) {
            const qint64 next = outs->first();
            if (!indexById.contains(next)) {
                raise("successor_unknown", graphNodePath(n.id, ".outputs.chatNext"), n.id);
            } else {
                successor.insert(n.id, next);
                const Json& nextNode = *registered[indexById.value(next)].record;
                if (!holds(_connectionNodeIds(nextNode, "inputs", "chatPre"), n.id)) {
                    raise("successor_link_broken", graphNodePath(n.id, ".outputs.chatNext"), n.id);
                }
            }
        }
        if (ins->size() == 1) {
            const qint64 previous = ins->first();
            if (!indexById.contains(previous)) {
                raise("predecessor_unknown", graphNodePath(n.id, ".inputs.chatPre"), n.id);
            } else {
                const Json& previousNode = *registered[indexById.value(previous)].record;
                if (!holds(_connectionNodeIds(previousNode, "outputs", "chatNext"), n.id)) {
                    raise("predecessor_link_broken", graphNodePath(n.id, ".inputs.chatPre"), n.id);
                }
            }
        }
    }

    // Rules 7 and 8: the data of interactive and image nodes.
    QSet<QString> dataKeys;
    for (const RegisteredNode& n : registered) {
        const Json& data = (*n.record)["data"];
        if (kInteractiveNodeTypes.contains(n.nodeType)) {
            const Json* key = graphMember(data, "key");
            const QString text = graphIsText(key)
                                     ? QString::fromStdString(key->get_ref<const std::string&>())
                                     : QString();
            if (!graphIsNonBlankText(key) || dataKeys.contains(text)) {
                raise("data_key_invalid", graphNodePath(n.id, ".data.key"), n.id);
            }
            if (graphIsNonBlankText(key)) dataKeys.insert(text);
            _validateInteractiveData(issues, n.id, n.nodeType, data);
        } else if (n.nodeType == kImageNode && !imageDataHolds(data)) {
            raise("image_invalid", graphNodePath(n.id, ".data"), n.id);
        }
    }

    // Rule 9: one walk from the start node reaches every node and ends at the end node.
    QList<qint64> order;
    if (starts == 1) {
        QSet<qint64> visited;
        qint64 current = startId;
        while (true) {
            if (visited.contains(current)) {
                raise("chain_cycle", graphNodePath(current), current);
                break;
            }
            visited.insert(current);
            order.append(current);
            const auto next = successor.constFind(current);
            if (next == successor.cend()) break;
            current = next.value();
        }
        if (visited.size() != registered.size()) {
            raise("chain_incomplete", QStringLiteral("nodes"));
        }
        if (ends == 1 && !order.isEmpty() && order.last() != endId) {
            raise("end_not_last", graphNodePath(endId), endId);
        }
    }
    if (!issues.isEmpty()) return result;

    try {
        result.digest = _workflowDigest(graph);
    } catch (const framework::JsonFormatError&) {
        raise("graph_not_digestible", QStringLiteral("nodes"));
        return result;
    }
    result.orderedNodes.reserve(order.size());
    for (const qint64 id : order) {
        const RegisteredNode& n = registered[indexById.value(id)];
        result.orderedNodes.append({n.id, n.nodeType, *n.record});
    }
    return result;
}

}  // namespace scenario
