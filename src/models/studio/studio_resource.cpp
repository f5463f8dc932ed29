#include "models/studio/studio_resource.h"

#include "framework/core/json/json_fields.h"

namespace models {

namespace json = framework::json;

// Keys in the order they are written.
constexpr auto kStudioResourceFields = json::fields<StudioResource>(
    "StudioResource", json::required("id", &StudioResource::id),
    json::required("agentId", &StudioResource::agentId),
    json::required("jsonId", &StudioResource::jsonId),
    json::required("flowType", &StudioResource::flowType),
    json::required("contentType", &StudioResource::contentType),
    json::field("modeType", &StudioResource::modeType),
    json::required("text", &StudioResource::text), json::required("intro", &StudioResource::intro),
    json::required("img", &StudioResource::img), json::required("status", &StudioResource::status),
    json::field("stars", &StudioResource::stars),
    json::required("minutes", &StudioResource::minutes),
    json::required("createTime", &StudioResource::createTime),
    json::required("updateTime", &StudioResource::updateTime));

StudioResource StudioResource::fromJson(const framework::Json& j) {
    return kStudioResourceFields.decode(j);
}

framework::Json StudioResource::toJson() const { return kStudioResourceFields.encode(*this); }

}  // namespace models
