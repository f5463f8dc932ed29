#include "models/nodes/template_node_info.h"

#include <typeinfo>

namespace models {

namespace json = framework::json;

TemplateNodeInfo TemplateNodeInfo::fromJson(const framework::Json& j) {
    json::expectObject(j, "TemplateNodeInfo");
    const qint64 id = json::requireInt(j, "id");
    std::optional<QString> text = json::optString(j, "text");
    if (!text) text = json::requireString(j, "label");
    const framework::Json& data = json::requireObject(j, "info");
    NodeRecord record(BaseNodeData::fromJson(data));
    std::optional<framework::Json> unclaimed;
    const BaseNodeData& node = *record;
    if (typeid(node) == typeid(BaseNodeData)) unclaimed = data;
    return TemplateNodeInfo{id, *text, std::move(record), std::move(unclaimed)};
}

framework::Json TemplateNodeInfo::toJson() const {
    framework::Json out = framework::Json::object();
    out["id"] = id;
    out["text"] = text.toStdString();
    if (unclaimedInfo) {
        framework::Json data = *unclaimedInfo;
        data["text"] = info->text.toStdString();
        data["nodeId"] = info->nodeId;
        data["nodeType"] = info->nodeType;
        out["info"] = std::move(data);
    } else {
        out["info"] = info.toJson();
    }
    return out;
}

QList<TemplateNodeInfo> TemplateNodeInfo::listFromJson(const framework::Json& data) {
    if (data.is_string()) return listFromJson(json::parse(json::toString(data, "data")));
    return json::toList<TemplateNodeInfo>(data, "data", &TemplateNodeInfo::fromJson);
}

framework::Json TemplateNodeInfo::listToJson(const QList<TemplateNodeInfo>& nodes) {
    framework::Json out = framework::Json::array();
    for (const TemplateNodeInfo& node : nodes) out.push_back(node.toJson());
    return out;
}

}  // namespace models
