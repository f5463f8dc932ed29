#include "models/nodes/navigation_node_data.h"

namespace models {

namespace json = framework::json;

namespace {

constexpr auto kNavCategoryNodeDataFields = json::fields<NavCategoryNodeData>(
    "NavCategoryNodeData", node_keys::text, node_keys::nodeId, node_keys::nodeType,
    json::required("fixedNodeId", &NavCategoryNodeData::fixedNodeId),
    json::required("index", &NavCategoryNodeData::index));
constexpr auto kBaseNavNodeDataFields = json::fields<BaseNavNodeData>(
    "BaseNavNodeData", node_keys::text, node_keys::nodeId, node_keys::nodeType,
    json::field("jsonId", &BaseNavNodeData::jsonId), json::field("img", &BaseNavNodeData::img),
    json::field("tableType", &BaseNavNodeData::tableType),
    json::required("navType", &BaseNavNodeData::navType),
    json::required("modeType", &BaseNavNodeData::modeType),
    json::field("contentType", &BaseNavNodeData::contentType),
    json::field("intro", &BaseNavNodeData::intro),
    json::field("minutes", &BaseNavNodeData::minutes),
    json::required("stars", &BaseNavNodeData::stars));
constexpr auto kFunNodeDataFields = json::fields<FunNodeData>(
    "FunNodeData", node_keys::text, node_keys::nodeId, node_keys::nodeType,
    json::required("targetId", &FunNodeData::targetId),
    json::required("targetValue", &FunNodeData::targetValue),
    json::required("operator", &FunNodeData::operatorType));

}  // namespace

NavCategoryNodeData NavCategoryNodeData::fromJson(const framework::Json& j) {
    return kNavCategoryNodeDataFields.decode(j);
}
framework::Json NavCategoryNodeData::toJson() const {
    return kNavCategoryNodeDataFields.encode(*this);
}

void BaseNavNodeData::decodeInto(const framework::Json& j, BaseNavNodeData& record) {
    kBaseNavNodeDataFields.decodeInto(j, record);
}

QString BaseNavNodeData::contentTypeLabel() const {
    static const char* const kLabels[] = {"对话", "文章",     "音频",     "教学视频", "问卷",
                                          "冥想", "活动",     "工具",     "写作",     "呼吸",
                                          "记录", "引导",     "心情",     "日常",     "打卡",
                                          "方案", "课堂练习", "课后考试", "虚拟人",   "待办"};
    const qint64 kind = contentType.value_or(1);
    if (kind < 1 || kind > 20) return QString::fromUtf8(kLabels[10]);
    return QString::fromUtf8(kLabels[kind - 1]);
}
framework::Json BaseNavNodeData::toJson() const { return kBaseNavNodeDataFields.encode(*this); }

NavQuizNodeData NavQuizNodeData::fromJson(const framework::Json& j) {
    NavQuizNodeData record;
    decodeInto(j, record);
    return record;
}
framework::Json NavQuizNodeData::toJson() const { return BaseNavNodeData::toJson(); }

NavToolsNodeData NavToolsNodeData::fromJson(const framework::Json& j) {
    NavToolsNodeData record;
    decodeInto(j, record);
    return record;
}
framework::Json NavToolsNodeData::toJson() const { return BaseNavNodeData::toJson(); }

FunNodeData FunNodeData::fromJson(const framework::Json& j) { return kFunNodeDataFields.decode(j); }
framework::Json FunNodeData::toJson() const { return kFunNodeDataFields.encode(*this); }

}  // namespace models
