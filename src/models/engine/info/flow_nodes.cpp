#include "models/engine/info/flow_nodes.h"

#include <charconv>
#include <stdexcept>

namespace models::engine {

namespace {

qint64 nodeKey(const std::string& key) {
    qint64 id = 0;
    const char* begin = key.data();
    const char* end = begin + key.size();
    const auto [ptr, ec] = std::from_chars(begin, end, id);
    if (key.empty() || ec != std::errc() || ptr != end) {
        throw framework::JsonFormatError("nodes", "a node key is not a decimal integer: " + key);
    }
    return id;
}

}  // namespace

FlowNodes FlowNodes::fromJson(const framework::Json& nodes) {
    framework::Json copy = nodes;
    return fromJson(std::move(copy));
}

FlowNodes FlowNodes::fromJson(framework::Json&& nodes) {
    framework::json::expectObject(nodes, "nodes");
    FlowNodes result;
    result._ids.reserve(qsizetype(nodes.size()));
    result._byId.reserve(qsizetype(nodes.size()));
    for (auto& [key, value] : nodes.get_ref<framework::Json::object_t&>()) {
        const qint64 id = nodeKey(key);
        if (result._byId.contains(id)) {
            throw framework::JsonFormatError("nodes", "a node key appears twice: " + key);
        }
        result._byId.emplace(id, ChatNodeInfo::fromJson(std::move(value)));
        result._ids.append(id);
    }
    return result;
}

framework::Json FlowNodes::toJson() const {
    framework::Json out = framework::Json::object();
    for (qint64 id : _ids) out[std::to_string(id)] = _byId.value(id).toJson();
    return out;
}

const ChatNodeInfo* FlowNodes::find(qint64 id) const {
    const auto it = _byId.constFind(id);
    return it == _byId.constEnd() ? nullptr : &it.value();
}

QList<ChatNodeInfo> FlowNodes::values() const {
    QList<ChatNodeInfo> nodes;
    nodes.reserve(_ids.size());
    for (qint64 id : _ids) nodes.append(_byId.value(id));
    return nodes;
}

const ChatNodeInfo& FlowNodes::first() const {
    for (qint64 id : _ids) {
        const ChatNodeInfo& node = _byId.find(id).value();
        if (!node.hasInputs()) return node;
    }
    throw std::runtime_error("the flow has no first node: every node has an input");
}

}  // namespace models::engine
