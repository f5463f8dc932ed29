#include "models/agent/data/llm_response.h"

#include "models/agent/data/carried_response.h"

namespace models {

namespace json = framework::json;

LlmResponse LlmResponse::fromJson(const framework::Json& j) {
    json::expectObject(j, "LlmResponse");
    LlmResponse payload;
    payload.response = carriedResponse(j);
    payload.runningTime = json::optString(j, "runningTime");
    return payload;
}

framework::Json LlmResponse::toJson() const {
    return {{"response", response},
            {"runningTime", json::orNull(runningTime)},
            {"prompt", json::orNull(prompt)}};
}

}  // namespace models
