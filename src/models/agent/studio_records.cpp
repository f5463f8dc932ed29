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

StudioTemplate StudioTemplate::fromJson(const framework::Json& j) {
    return kStudioTemplateFields.decode(j);
}

}  // namespace models
