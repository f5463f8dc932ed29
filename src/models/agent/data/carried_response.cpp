#include "models/agent/data/carried_response.h"

namespace models {

framework::Json carriedResponse(const framework::Json& payload) {
    const auto it = payload.find("response");
    if (it == payload.end()) return nullptr;
    framework::json::checkNestingOf(*it, "response");
    return *it;
}

}  // namespace models
