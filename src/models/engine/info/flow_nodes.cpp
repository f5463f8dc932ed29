#include "models/engine/info/flow_nodes.h"

#include <charconv>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

#include "framework/core/json/json_fields_dom.h"

namespace models::engine {

qint64 FlowNodes::newId(std::string_view key) const {
    qint64 id = 0;
    const char* begin = key.data();
    const char* end = begin + key.size();
    const auto [ptr, ec] = std::from_chars(begin, end, id);
    if (key.empty() || ec != std::errc() || ptr != end) {
        throw framework::JsonFormatError(
            "nodes", "a node key is not a decimal integer: " + std::string(key));
    }
    if (_byId.contains(id)) {
        throw framework::JsonFormatError("nodes", "a node key appears twice: " + std::string(key));
    }
    return id;
}

void FlowNodes::add(qint64 id, ChatNodeInfo node) {
    _byId.emplace(id, std::move(node));
    _ids.append(id);
}

FlowNodes FlowNodes::fromJson(const framework::Json& nodes) {
    framework::json::expectObject(nodes, "nodes");
    FlowNodes result;
    result._ids.reserve(qsizetype(nodes.size()));
    result._byId.reserve(qsizetype(nodes.size()));
    // Read in place: only each node's data is copied.
    for (const auto& [key, value] : nodes.get_ref<const framework::Json::object_t&>()) {
        const qint64 id = result.newId(key);
        result.add(id, ChatNodeInfo::fromJson(value));
    }
    return result;
}

FlowNodes FlowNodes::fromJson(framework::Json&& nodes) {
    framework::json::expectObject(nodes, "nodes");
    FlowNodes result;
    result._ids.reserve(qsizetype(nodes.size()));
    result._byId.reserve(qsizetype(nodes.size()));
    for (auto& [key, value] : nodes.get_ref<framework::Json::object_t&>()) {
        const qint64 id = result.newId(key);
        result.add(id, ChatNodeInfo::fromJson(std::move(value)));
    }
    return result;
}

FlowNodes FlowNodes::fromDom(const framework::json::DomValue& nodes) {
    const simdjson::dom::object object =
        framework::json::fields_detail::domObjectOf(nodes, "nodes");
    std::vector<simdjson::dom::key_value_pair> entries;
    entries.reserve(object.size());
    std::unordered_map<std::string_view, std::size_t> placeOf;
    placeOf.reserve(object.size());
    for (const simdjson::dom::key_value_pair entry : object) {
        const auto [place, isNew] = placeOf.try_emplace(entry.key, entries.size());
        if (isNew) {
            entries.push_back(entry);
        } else {
            entries[place->second].value = entry.value;
        }
    }
    FlowNodes result;
    result._ids.reserve(qsizetype(entries.size()));
    result._byId.reserve(qsizetype(entries.size()));
    for (const auto& [key, value] : entries) {
        const qint64 id = result.newId(key);
        result.add(id, ChatNodeInfo::fromDom(value));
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
