#include "models/resource/resource_metadata.h"

namespace models {

framework::Json ResourceMetadata::toJson() const {
    framework::Json j = framework::Json::object();
    if (displayName) j["displayName"] = *displayName;
    if (description) j["description"] = *description;
    if (icon) j["icon"] = *icon;
    if (category) j["category"] = *category;
    if (!tags.isEmpty()) j["tags"] = tags;
    if (extra && !extra->empty()) j["extra"] = *extra;
    return j;
}

}  // namespace models
