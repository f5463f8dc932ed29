#include "framework/models/lobby/content_item_data.h"

namespace framework {

QString ContentItemData::description() const {
    if (recReason && !recReason->isEmpty()) return *recReason;
    if (intro && !intro->isEmpty()) return *intro;
    return {};
}

ContentItemData ContentItemData::fromJson(const Json& j) {
    json::expectObject(j, "ContentItemData");
    ContentItemData c;
    c.text = json::requireString(j, "text");
    c.img = json::requireString(j, "img");
    c.intro = json::optString(j, "intro");
    c.recReason = json::optString(j, "recReason");
    c.jsonId = json::optInt(j, "jsonId");
    c.tableType = json::optInt(j, "tableType");
    c.flowType = json::optInt(j, "flowType");
    c.contentType = json::optInt(j, "contentType");
    c.modeType = json::intOr(j, "modeType", 2);
    c.minutes = json::optInt(j, "minutes");
    c.stars = json::intOr(j, "stars", 0);
    return c;
}

Json ContentItemData::toJson() const {
    return {{"text", text},
            {"img", img},
            {"intro", json::orNull(intro)},
            {"recReason", json::orNull(recReason)},
            {"jsonId", json::orNull(jsonId)},
            {"tableType", json::orNull(tableType)},
            {"flowType", json::orNull(flowType)},
            {"contentType", json::orNull(contentType)},
            {"modeType", modeType},
            {"minutes", json::orNull(minutes)},
            {"stars", stars}};
}

}  // namespace framework
