#include "framework/models/lobby/nav_category.h"

namespace framework {

NavCategory NavCategory::fromJson(const Json& j) {
    json::expectObject(j, "NavCategory");
    NavCategory c;
    c.nodeId = json::requireInt(j, "nodeId");
    c.text = json::requireString(j, "text");
    c.index = json::requireInt(j, "index");
    c.nodeType = json::requireInt(j, "nodeType");
    c.showList =
        json::requireList<NavContentNodeData>(j, "showList", &NavContentNodeData::fromJson);
    c.list = json::optList<NavContentNodeData>(j, "list", &NavContentNodeData::fromJson)
                 .value_or(QList<NavContentNodeData>{});
    c.options = json::optList<OptionItem>(j, "options", &OptionItem::fromJson)
                    .value_or(QList<OptionItem>{});
    return c;
}

Json NavCategory::toJson() const {
    return {{"nodeId", nodeId}, {"text", text},         {"index", index},    {"nodeType", nodeType},
            {"list", list},     {"showList", showList}, {"options", options}};
}

}  // namespace framework
