#include "models/agent/data/object_bound.h"

#include "models/agent/data/carried_response.h"

namespace models {

ObjectBound ObjectBound::fromJson(const framework::Json& j) {
    framework::json::expectObject(j, "ObjectBound");
    ObjectBound payload;
    payload.response = carriedResponse(j);
    return payload;
}

framework::Json ObjectBound::toJson() const { return {{"response", response}}; }

}  // namespace models
