#include "framework/models/lobby/nav_content_node_data.h"

namespace framework {

NavExtendFileData NavExtendFileData::fromJson(const Json& j) {
    json::expectObject(j, "NavExtendFileData");
    return {json::requireInt(j, "type"), json::requireString(j, "url"),
            json::requireString(j, "name"), json::requireInt(j, "isDownloadable")};
}

Json NavExtendFileData::toJson() const {
    return {{"type", type}, {"url", url}, {"name", name}, {"isDownloadable", isDownloadable}};
}

NavCategoryExtendData NavCategoryExtendData::fromJson(const Json& j) {
    json::expectObject(j, "NavCategoryExtendData");
    NavCategoryExtendData e;
    e.nodeId = json::requireInt(j, "nodeId");
    e.text = json::requireString(j, "text");
    e.nodeType = json::requireInt(j, "nodeType");
    e.img = json::requireString(j, "img");
    e.intro = json::optString(j, "intro");
    e.stars = json::optInt(j, "stars");
    e.files = json::optList<NavExtendFileData>(j, "files", &NavExtendFileData::fromJson);
    e.memory = json::optString(j, "memory");
    e.jsonId = json::optInt(j, "jsonId");
    e.tableType = json::optInt(j, "tableType");
    e.contentType = json::optInt(j, "contentType");
    e.modeType = json::optInt(j, "modeType");
    e.flowType = json::optInt(j, "flowType");
    return e;
}

Json NavCategoryExtendData::toJson() const {
    return {{"nodeId", nodeId},
            {"nodeType", nodeType},
            {"text", text},
            {"img", img},
            {"intro", json::orNull(intro)},
            {"stars", json::orNull(stars)},
            {"files", json::orNull(files)},
            {"memory", json::orNull(memory)},
            {"jsonId", json::orNull(jsonId)},
            {"tableType", json::orNull(tableType)},
            {"contentType", json::orNull(contentType)},
            {"modeType", json::orNull(modeType)},
            {"flowType", json::orNull(flowType)}};
}

qint64 NavContentNodeData::flowType() const {
    const qint64 t = tableType.value_or(-1);
    switch (t) {
        case 3:
            return 4;
        case 4:
            return 3;
        case 7:
            return 8;
        case 10:
            return 7;
        case 13:
            return 6;
        case 14:
            return 18;
        case 21:
            return 34;
        case 25:
        case 26:
            return 39;
        case 29:
            return 1;
        default:
            return t >= 41 && t <= 47 ? 39 : 0;
    }
}

NavContentNodeData NavContentNodeData::fromJson(const Json& j) {
    json::expectObject(j, "NavContentNodeData");
    NavContentNodeData n;
    n.nodeId = json::requireInt(j, "nodeId");
    n.fixedNodeId = json::requireInt(j, "fixedNodeId");
    n.text = json::requireString(j, "text");
    n.nodeType = json::requireInt(j, "nodeType");
    n.tableType = json::optInt(j, "tableType");
    n.navType = json::requireInt(j, "navType");
    n.modeType = json::requireInt(j, "modeType");
    n.contentType = json::optInt(j, "contentType");
    n.jsonId = json::optInt(j, "jsonId");
    n.tmpId = json::optInt(j, "tmpId");
    n.virtualName = json::optString(j, "virtualName");
    n.img = json::requireString(j, "img");
    n.intro = json::optString(j, "intro");
    n.minutes = json::optString(j, "minutes");
    if (const Json* extend = json::optObject(j, "extend")) {
        n.extend = NavCategoryExtendData::fromJson(*extend);
    }
    n.path = json::stringOr(j, "path", QString());
    n.eventType = json::intOr(j, "eventType", 1);
    n.age = json::optInt(j, "age");
    n.gender = json::optInt(j, "gender");
    n.virtualType = json::optInt(j, "virtualType");
    n.virtualId = json::optInt(j, "virtualId");
    n.prompt = json::stringOr(j, "prompt", QString());
    n.elementKind = json::intOr(j, "elementKind", 132);
    n.stars = json::requireInt(j, "stars");
    n.language = json::intOr(j, "language", 1);
    return n;
}

Json NavContentNodeData::toJson() const {
    return {{"nodeId", nodeId},
            {"fixedNodeId", fixedNodeId},
            {"nodeType", nodeType},
            {"text", text},
            {"img", img},
            {"tableType", json::orNull(tableType)},
            {"navType", navType},
            {"modeType", modeType},
            {"contentType", json::orNull(contentType)},
            {"jsonId", json::orNull(jsonId)},
            {"tmpId", json::orNull(tmpId)},
            {"intro", json::orNull(intro)},
            {"minutes", json::orNull(minutes)},
            {"virtualName", json::orNull(virtualName)},
            {"age", json::orNull(age)},
            {"gender", json::orNull(gender)},
            {"virtualType", json::orNull(virtualType)},
            {"virtualId", json::orNull(virtualId)},
            {"path", path},
            {"eventType", eventType},
            {"prompt", prompt},
            {"elementKind", elementKind},
            {"stars", stars},
            {"language", language},
            {"extend", json::orNull(extend)}};
}

}  // namespace framework
