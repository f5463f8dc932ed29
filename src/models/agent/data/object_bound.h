#pragma once

#include <optional>

#include "framework/core/json/json.h"
#include "models/agent/agent_schema.h"
#include "models/agent/data/process_data.h"

namespace models {

// The payload of "ObjectBoundEvent": the bound object as sent, any JSON value.
struct ObjectBound : ProcessData {
    framework::Json response;  // null when absent
    // The decoded structured output, set by the process message decoder; never read or written.
    std::optional<AgentSchema> schema;

    // Fails only for a "response" nested deeper than json::kMaxNesting (JsonFormatError).
    static ObjectBound fromJson(const framework::Json& j);
    framework::Json toJson() const;
    bool operator==(const ObjectBound&) const = default;
};

}  // namespace models
