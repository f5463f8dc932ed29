#include "models/chat_node_info.h"

namespace models {

namespace json = framework::json;

ChatNodeInfo ChatNodeInfo::fromJson(const framework::Json& j) {
    json::expectObject(j, "ChatNodeInfo");
    const qint64 id = json::requireInt(j, "id");
    std::optional<QString> text = json::optString(j, "text");
    if (!text) text = json::requireString(j, "label");
    return ChatNodeInfo{id, *text,
                        NodeRecord(BaseNodeData::fromJson(json::requireObject(j, "info")))};
}

framework::Json ChatNodeInfo::toJson() const {
    framework::Json out = framework::Json::object();
    out["id"] = id;
    out["text"] = text.toStdString();
    out["info"] = info.toJson();
    return out;
}

QList<ChatNodeInfo> ChatNodeInfo::listFromJson(const framework::Json& data) {
    if (data.is_string()) return listFromJson(json::parse(json::toString(data, "data")));
    return json::toList<ChatNodeInfo>(data, "data", &ChatNodeInfo::fromJson);
}

framework::Json ChatNodeInfo::listToJson(const QList<ChatNodeInfo>& nodes) {
    framework::Json out = framework::Json::array();
    for (const ChatNodeInfo& node : nodes) out.push_back(node.toJson());
    return out;
}

}  // namespace models
