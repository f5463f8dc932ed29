#include "framework/models/lobby/nav_content_node_data.h"

#include "framework/core/json/json_fields.h"

namespace framework {

constexpr auto kNavExtendFileDataFields = json::fields<NavExtendFileData>(
    "NavExtendFileData", json::required("type", &NavExtendFileData::type),
    json::required("url", &NavExtendFileData::url),
    json::required("name", &NavExtendFileData::name),
    json::required("isDownloadable", &NavExtendFileData::isDownloadable));

NavExtendFileData NavExtendFileData::fromJson(const Json& j) {
    return kNavExtendFileDataFields.decode(j);
}

Json NavExtendFileData::toJson() const { return kNavExtendFileDataFields.encode(*this); }

constexpr auto kNavCategoryExtendDataFields = json::fields<NavCategoryExtendData>(
    "NavCategoryExtendData", json::required("nodeId", &NavCategoryExtendData::nodeId),
    json::required("nodeType", &NavCategoryExtendData::nodeType),
    json::required("text", &NavCategoryExtendData::text),
    json::required("img", &NavCategoryExtendData::img),
    json::field("intro", &NavCategoryExtendData::intro),
    json::field("stars", &NavCategoryExtendData::stars),
    json::field("files", &NavCategoryExtendData::files),
    json::field("memory", &NavCategoryExtendData::memory),
    json::field("jsonId", &NavCategoryExtendData::jsonId),
    json::field("tableType", &NavCategoryExtendData::tableType),
    json::field("contentType", &NavCategoryExtendData::contentType),
    json::field("modeType", &NavCategoryExtendData::modeType),
    json::field("flowType", &NavCategoryExtendData::flowType));

NavCategoryExtendData NavCategoryExtendData::fromJson(const Json& j) {
    return kNavCategoryExtendDataFields.decode(j);
}

Json NavCategoryExtendData::toJson() const { return kNavCategoryExtendDataFields.encode(*this); }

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

constexpr auto kNavContentNodeDataFields = json::fields<NavContentNodeData>(
    "NavContentNodeData", json::required("nodeId", &NavContentNodeData::nodeId),
    json::required("fixedNodeId", &NavContentNodeData::fixedNodeId),
    json::required("nodeType", &NavContentNodeData::nodeType),
    json::required("text", &NavContentNodeData::text),
    json::required("img", &NavContentNodeData::img),
    json::field("tableType", &NavContentNodeData::tableType),
    json::required("navType", &NavContentNodeData::navType),
    json::required("modeType", &NavContentNodeData::modeType),
    json::field("contentType", &NavContentNodeData::contentType),
    json::field("jsonId", &NavContentNodeData::jsonId),
    json::field("tmpId", &NavContentNodeData::tmpId),
    json::field("intro", &NavContentNodeData::intro),
    json::field("minutes", &NavContentNodeData::minutes),
    json::field("virtualName", &NavContentNodeData::virtualName),
    json::field("age", &NavContentNodeData::age),
    json::field("gender", &NavContentNodeData::gender),
    json::field("virtualType", &NavContentNodeData::virtualType),
    json::field("virtualId", &NavContentNodeData::virtualId),
    json::field("path", &NavContentNodeData::path),
    json::field("eventType", &NavContentNodeData::eventType),
    json::field("prompt", &NavContentNodeData::prompt),
    json::field("elementKind", &NavContentNodeData::elementKind),
    json::required("stars", &NavContentNodeData::stars),
    json::field("language", &NavContentNodeData::language),
    json::field("extend", &NavContentNodeData::extend));

NavContentNodeData NavContentNodeData::fromJson(const Json& j) {
    return kNavContentNodeDataFields.decode(j);
}

Json NavContentNodeData::toJson() const { return kNavContentNodeDataFields.encode(*this); }

}  // namespace framework
