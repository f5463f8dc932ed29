#pragma once

#include <QString>
#include <optional>

#include "framework/core/json/json.h"
#include "models/agent/agent_schema.h"
#include "models/agent/data/process_data.h"

namespace models {

// The payload of "LlmResponseEvent": the model's answer as sent, any JSON value.
struct LlmResponse : ProcessData {
    framework::Json response;  // null when absent
    std::optional<QString> runningTime;
    // Not read: the run list fills it from the request this response answers.
    std::optional<QString> prompt;
    // The decoded structured output, set by the process message decoder; never read or written.
    std::optional<AgentSchema> schema;

    // Fails only for a "runningTime" that is not a text, or a "response" nested deeper than
    // json::kMaxNesting (JsonFormatError).
    static LlmResponse fromJson(const framework::Json& j);
    // "response", "runningTime" and "prompt", nulls included; never "schema".
    framework::Json toJson() const;
    bool operator==(const LlmResponse&) const = default;
};

}  // namespace models
