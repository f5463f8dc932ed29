#include "framework/models/lobby/flow_index_node_data.h"

namespace framework {

FlowIndexNodeData FlowIndexNodeData::fromJson(const Json& j) {
    json::expectObject(j, "FlowIndexNodeData");
    FlowIndexNodeData f;
    f.nodeId = json::requireInt(j, "nodeId");
    f.text = json::requireString(j, "text");
    f.nodeType = json::requireInt(j, "nodeType");
    f.recordType = json::intOr(j, "recordType", -1);
    f.flowType = json::optInt(j, "flowType");
    f.subType = json::optInt(j, "subType");
    f.jsonId = json::requireInt(j, "jsonId");
    f.group = json::requireInt(j, "group");
    f.key = json::requireString(j, "key");
    f.img = json::requireString(j, "img");
    f.description = json::optString(j, "description");
    f.options = json::optList<OptionItem>(j, "options", &OptionItem::fromJson);
    return f;
}

Json FlowIndexNodeData::toJson() const {
    return {{"nodeId", nodeId},
            {"nodeType", nodeType},
            {"recordType", recordType},
            {"flowType", json::orNull(flowType)},
            {"subType", json::orNull(subType)},
            {"jsonId", jsonId},
            {"group", group},
            {"key", key},
            {"text", text},
            {"img", img},
            {"description", json::orNull(description)},
            {"options", json::orNull(options)}};
}

}  // namespace framework
