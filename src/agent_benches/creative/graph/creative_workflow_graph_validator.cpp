#include "agent_benches/creative/graph/creative_workflow_graph_validator.h"

#include <QHash>
#include <QSet>
#include <QVarLengthArray>
#include <algorithm>
#include <limits>
#include <string>
#include <string_view>

#include "velmora/core/utils/compact_json.h"

namespace agent_benches {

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
    if (!graphIsText(value)) return false;
    const std::string& text = value->get_ref<const std::string&>();
    // A printable ASCII character other than the space settles it without converting.
    const bool printable =
        std::any_of(text.begin(), text.end(), [](char c) { return c > 0x20 && c < 0x7f; });
    return printable || !QString::fromStdString(text).trimmed().isEmpty();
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

// One entry of "nodes" while it is checked: its key and value, and the ids registered so far.
struct GraphEntry {
    const std::string& key;
    const Json& node;
    const QHash<qint64, qsizetype>& registered;

    std::optional<qint64> id() const { return graphInteger(graphMember(node, "id")); }
    const Json* data() const { return graphMember(node, "data"); }
};

struct EntryRule {
    const char* code;
    const char* suffix;
    // A broken rule that stops keeps the entry from being registered.
    bool stops;
    bool (*holds)(const GraphEntry&);
};

const EntryRule kEntryRules[] = {
    {"node_invalid", "", true, [](const GraphEntry& e) { return e.node.is_object(); }},
    {"node_id_invalid", ".id", true,
     [](const GraphEntry& e) {
         const std::optional<qint64> id = e.id();
         return id && std::to_string(*id) == e.key && !e.registered.contains(*id);
     }},
    {"node_data_invalid", ".data", true,
     [](const GraphEntry& e) {
         const Json* data = e.data();
         return data && data->is_object() && graphInteger(graphMember(*data, "nodeId")) == e.id() &&
                graphInteger(graphMember(*data, "nodeType"));
     }},
    {"node_type_unsupported", ".data.nodeType", true,
     [](const GraphEntry& e) {
         return kAcceptedNodeTypes.contains(*graphInteger(graphMember(*e.data(), "nodeType")));
     }},
    {"node_text_invalid", ".data.text", false,
     [](const GraphEntry& e) { return graphIsNonBlankText(graphMember(*e.data(), "text")); }},
};

// The node ids of a port; a chain port holds at most one, kept without a heap allocation.
using PortNodeIds = QVarLengthArray<qint64, 2>;

// The node ids of a port ("outputs"/"chatNext", "inputs"/"chatPre"); nothing when the port is
// malformed.
std::optional<PortNodeIds> portNodeIds(const Json& node, const char* side, const char* port) {
    const Json* sideObject = graphMember(node, side);
    if (!sideObject || !sideObject->is_object()) return std::nullopt;
    const Json* portObject = graphMember(*sideObject, port);
    if (!portObject || !portObject->is_object()) return std::nullopt;
    const Json* connections = graphMember(*portObject, "connections");
    if (!connections || !connections->is_array()) return std::nullopt;
    PortNodeIds ids;
    for (const Json& connection : *connections) {
        const std::optional<qint64> id =
            connection.is_object() ? graphInteger(graphMember(connection, "node")) : std::nullopt;
        if (!id) return std::nullopt;
        ids.append(*id);
    }
    return ids;
}

// One registered node's chain ports while the links are checked.
struct GraphLinks {
    bool start;
    bool end;
    const PortNodeIds& outs;
    const PortNodeIds& ins;
    // The other end's port, nothing when that node is unknown or its port is malformed.
    std::optional<PortNodeIds> successorIns;
    std::optional<PortNodeIds> predecessorOuts;
    bool successorKnown;
    bool predecessorKnown;
    qint64 id;
};

struct LinkRule {
    const char* code;
    const char* suffix;
    bool (*broken)(const GraphLinks&);
};

const LinkRule kLinkRules[] = {
    {"end_has_successor", "", [](const GraphLinks& l) { return l.end && !l.outs.isEmpty(); }},
    {"successor_missing", ".outputs.chatNext",
     [](const GraphLinks& l) { return !l.end && l.outs.size() != 1; }},
    {"start_has_predecessor", "", [](const GraphLinks& l) { return l.start && !l.ins.isEmpty(); }},
    {"predecessor_missing", ".inputs.chatPre",
     [](const GraphLinks& l) { return !l.start && l.ins.size() != 1; }},
    {"successor_unknown", ".outputs.chatNext",
     [](const GraphLinks& l) { return l.outs.size() == 1 && !l.successorKnown; }},
    {"successor_link_broken", ".outputs.chatNext",
     [](const GraphLinks& l) {
         return l.outs.size() == 1 && l.successorKnown &&
                !(l.successorIns && l.successorIns->contains(l.id));
     }},
    {"predecessor_unknown", ".inputs.chatPre",
     [](const GraphLinks& l) { return l.ins.size() == 1 && !l.predecessorKnown; }},
    {"predecessor_link_broken", ".inputs.chatPre",
     [](const GraphLinks& l) {
         return l.ins.size() == 1 && l.predecessorKnown &&
                !(l.predecessorOuts && l.predecessorOuts->contains(l.id));
     }},
};

}  // namespace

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
    return _validate(graph, true);
}

CreativeWorkflowGraphValidation CreativeWorkflowGraphValidator::validateChain(
    const Json& graph) const {
    return _validate(graph, false);
}

CreativeWorkflowGraphValidation CreativeWorkflowGraphValidator::_validate(const Json& graph,
                                                                          bool withDigest) {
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
        const GraphEntry entry{it.key(), it.value(), indexById};
        bool stopped = false;
        for (const EntryRule& rule : kEntryRules) {
            if (rule.holds(entry)) continue;
            // Past the id rule the issue names the node.
            const std::optional<qint64> id =
                rule.suffix == std::string_view(".id") || !entry.node.is_object() ? std::nullopt
                                                                                  : entry.id();
            raise(rule.code,
                  QStringLiteral("nodes.") + framework::json::utf8Text(it.key()) +
                      QLatin1String(rule.suffix),
                  id);
            if (rule.stops) {
                stopped = true;
                break;
            }
        }
        if (stopped) continue;
        const qint64 id = *entry.id();
        indexById.insert(id, registered.size());
        registered.append({id, *graphInteger(graphMember(*entry.data(), "nodeType")), &it.value()});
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
    QHash<qint64, qint64> successor;
    for (const RegisteredNode& n : registered) {
        const Json& node = *n.record;
        const bool start = n.nodeType == kStartNode;
        const bool end = n.nodeType == kEndNode;
        const std::optional<PortNodeIds> outs = portNodeIds(node, "outputs", "chatNext");
        std::optional<PortNodeIds> ins = portNodeIds(node, "inputs", "chatPre");
        const Json* inputs = graphMember(node, "inputs");
        if (start && inputs && inputs->is_object() && !graphMember(*inputs, "chatPre")) {
            ins = PortNodeIds();
        }
        if (!outs || !ins) {
            raise("node_ports_invalid", graphNodePath(n.id), n.id);
            continue;
        }
        if (outs->size() > 1 || ins->size() > 1) {
            raise("node_branches", graphNodePath(n.id), n.id);
            continue;
        }
        const auto portOf = [&](qint64 other, const char* side, const char* port) {
            return indexById.contains(other)
                       ? portNodeIds(*registered[indexById.value(other)].record, side, port)
                       : std::nullopt;
        };
        const qint64 next = outs->isEmpty() ? 0 : outs->first();
        const qint64 previous = ins->isEmpty() ? 0 : ins->first();
        const GraphLinks links{
            start,
            end,
            *outs,
            *ins,
            outs->size() == 1 ? portOf(next, "inputs", "chatPre") : std::nullopt,
            ins->size() == 1 ? portOf(previous, "outputs", "chatNext") : std::nullopt,
            outs->size() == 1 && indexById.contains(next),
            ins->size() == 1 && indexById.contains(previous),
            n.id};
        for (const LinkRule& rule : kLinkRules) {
            if (rule.broken(links)) raise(rule.code, graphNodePath(n.id, rule.suffix), n.id);
        }
        if (links.successorKnown) successor.insert(n.id, next);
    }

    // Rules 7 and 8: the data of interactive and image nodes.
    QSet<QString> dataKeys;
    for (const RegisteredNode& n : registered) {
        const Json& data = (*n.record)["data"];
        if (kInteractiveNodeTypes.contains(n.nodeType)) {
            const Json* key = graphMember(data, "key");
            const QString text = graphIsText(key)
                                     ? framework::json::utf8Text(key->get_ref<const std::string&>())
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
        // Without the digest the nesting it would refuse is still refused.
        if (withDigest) {
            result.digest = _workflowDigest(graph);
        } else {
            framework::json::checkNestingOf(graph, "<value>");
        }
    } catch (const framework::JsonFormatError&) {
        raise("graph_not_digestible", QStringLiteral("nodes"));
        return result;
    }
    result.orderedNodes.reserve(order.size());
    for (const qint64 id : order) {
        const RegisteredNode& n = registered[indexById.value(id)];
        result.orderedNodes.append({n.id, n.nodeType, n.record});
    }
    return result;
}

}  // namespace agent_benches
