#include "models/agent/studio_records.h"

#include "framework/core/json/json_fields.h"

namespace models {

namespace json = framework::json;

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

StudioTemplate StudioTemplate::fromJson(const framework::Json& j) {
    return kStudioTemplateFields.decode(j);
}

StudioDataset StudioDataset::fromJson(const framework::Json& j) {
    return kStudioDatasetFields.decode(j);
}

}  // namespace models
