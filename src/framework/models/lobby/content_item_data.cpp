#include "framework/models/lobby/content_item_data.h"

#include "framework/core/json/json_fields.h"

namespace framework {

QString ContentItemData::description() const {
    if (recReason && !recReason->isEmpty()) return *recReason;
    if (intro && !intro->isEmpty()) return *intro;
    return {};
}

constexpr auto kContentItemDataFields = json::fields<ContentItemData>(
    "ContentItemData", json::required("text", &ContentItemData::text),
    json::required("img", &ContentItemData::img), json::field("intro", &ContentItemData::intro),
    json::field("recReason", &ContentItemData::recReason),
    json::field("jsonId", &ContentItemData::jsonId),
    json::field("tableType", &ContentItemData::tableType),
    json::field("flowType", &ContentItemData::flowType),
    json::field("contentType", &ContentItemData::contentType),
    json::field("modeType", &ContentItemData::modeType),
    json::field("minutes", &ContentItemData::minutes),
    json::field("stars", &ContentItemData::stars));

ContentItemData ContentItemData::fromJson(const Json& j) {
    return kContentItemDataFields.decode(j);
}

Json ContentItemData::toJson() const { return kContentItemDataFields.encode(*this); }

}  // namespace framework
