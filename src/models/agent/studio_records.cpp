#include "models/agent/studio_records.h"

namespace models {

namespace json = framework::json;

StudioAgent StudioAgent::fromJson(const framework::Json& j) {
    json::expectObject(j, "StudioAgent");
    return {json::requireInt(j, "id"), json::stringOr(j, "name", {}),
            json::stringOr(j, "description", {})};
}

StudioTemplate StudioTemplate::fromJson(const framework::Json& j) {
    json::expectObject(j, "StudioTemplate");
    return {json::requireInt(j, "id"), json::stringOr(j, "name", {}),
            json::stringOr(j, "description", {}), json::stringOr(j, "keyName", {}),
            json::intOr(j, "sceneType", 0)};
}

StudioDataset StudioDataset::fromJson(const framework::Json& j) {
    json::expectObject(j, "StudioDataset");
    return {json::requireInt(j, "id"), json::stringOr(j, "name", {}), json::stringOr(j, "code", {}),
            json::intOr(j, "type", 0)};
}

}  // namespace models
