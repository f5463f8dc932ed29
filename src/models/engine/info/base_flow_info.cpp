#include "models/engine/info/base_flow_info.h"

#include <stdexcept>

#include "framework/core/json/json_fields_dom.h"
#include "models/nodes/navigation_node_data.h"

namespace models::engine {

QList<NavCategoryNodeData> BaseFlowInfo::getNodes() const {
    QList<NavCategoryNodeData> categories;
    for (qint64 id : nodes.ids()) {
        const std::unique_ptr<BaseNodeData> record = nodes.find(id)->getInfo();
        if (!record) {
            throw std::runtime_error("navigation node " + std::to_string(id) + " has no record");
        }
        if (record->nodeType == 327) {
            categories.append(static_cast<const NavCategoryNodeData&>(*record));
        }
    }
    return categories;
}

framework::Json BaseFlowInfo::toJson() const {
    return framework::Json{{"id", id}, {"nodes", nodes.toJson()}, {"chatFlowType", chatFlowType}};
}

void BaseFlowInfo::decodeInto(const framework::Json& j, BaseFlowInfo& flow,
                              qint64 defaultFlowType) {
    framework::json::expectObject(j, "BaseFlowInfo");
    flow.id = framework::json::requireString(j, "id");
    flow.nodes = FlowNodes::fromJson(framework::json::requireObject(j, "nodes"));
    flow.chatFlowType = framework::json::optInt(j, "chatFlowType").value_or(defaultFlowType);
}

void BaseFlowInfo::decodeDomInto(const framework::json::DomValue& j, BaseFlowInfo& flow,
                                 qint64 defaultFlowType) {
    namespace fields = framework::json::fields_detail;
    fields::expectDomObject(j, "BaseFlowInfo");
    framework::json::DomValue v;
    fields::findDom(j, "id", true, "string", v);
    fields::readDom(v, "id", flow.id);
    fields::findDom(j, "nodes", true, "object", v);
    flow.nodes = FlowNodes::fromDom(v);
    flow.chatFlowType = defaultFlowType;
    if (fields::findDom(j, "chatFlowType", false, "number", v)) {
        fields::readDom(v, "chatFlowType", flow.chatFlowType);
    }
}

}  // namespace models::engine
