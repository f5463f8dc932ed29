#include "models/agent/studio_records.h"

#include "framework/core/json/json_fields.h"

namespace models {

namespace json = framework::json;

constexpr auto kStudioAgentFields = json::fields<StudioAgent>(
    "StudioAgent", json::required("id", &StudioAgent::id), json::field("name", &StudioAgent::name),
    json::field("description", &StudioAgent::description));

constexpr auto kStudioTemplateFields =
    json::fields<StudioTemplate>("StudioTemplate", json::required("id", &StudioTemplate::id),
                                 json::field("name", &StudioTemplate::name),
                                 json::field("description", &StudioTemplate::description),
                                 json::field("keyName", &StudioTemplate::keyName),
                                 json::field("sceneType", &StudioTemplate::sceneType));

constexpr auto kStudioDatasetFields = json::fields<StudioDataset>(
    "StudioDataset", json::required("id", &StudioDataset::id),
    json::field("name", &StudioDataset::name), json::field("code", &StudioDataset::code),
    json::field("type", &StudioDataset::type));

constexpr auto kStudioResourceFields = json::fields<StudioResource>(
    "StudioResource", json::required("id", &StudioResource::id),
    json::required("agentId", &StudioResource::agentId),
    json::required("jsonId", &StudioResource::jsonId),
    json::required("flowType", &StudioResource::flowType),
    json::required("contentType", &StudioResource::contentType),
    json::required("status", &StudioResource::status),
    json::required("minutes", &StudioResource::minutes),
    json::required("createTime", &StudioResource::createTime),
    json::required("updateTime", &StudioResource::updateTime),
    json::field("modeType", &StudioResource::modeType),
    json::field("stars", &StudioResource::stars), json::required("text", &StudioResource::text),
    json::required("intro", &StudioResource::intro), json::required("img", &StudioResource::img));

StudioAgent StudioAgent::fromJson(const framework::Json& j) { return kStudioAgentFields.decode(j); }

StudioTemplate StudioTemplate::fromJson(const framework::Json& j) {
    return kStudioTemplateFields.decode(j);
}

StudioDataset StudioDataset::fromJson(const framework::Json& j) {
    return kStudioDatasetFields.decode(j);
}

StudioResource StudioResource::fromJson(const framework::Json& j) {
    return kStudioResourceFields.decode(j);
}

framework::Json StudioResource::toJson() const { return kStudioResourceFields.encode(*this); }

}  // namespace models
