#include "models/agent/data/llm_request.h"

#include "framework/core/json/json_fields.h"

namespace models {

namespace json = framework::json;

constexpr auto kLlmRequestFields =
    json::fields<LlmRequest>("LlmRequest", json::required("prompt", &LlmRequest::prompt));

LlmRequest LlmRequest::fromJson(const framework::Json& j) { return kLlmRequestFields.decode(j); }

framework::Json LlmRequest::toJson() const { return kLlmRequestFields.encode(*this); }

}  // namespace models
