#pragma once

#include <QString>

#include "framework/core/json/json.h"
#include "models/agent/data/process_data.h"

namespace models {

// The payload of "LlmRequestEvent": the prompt sent to the model.
struct LlmRequest : ProcessData {
    QString prompt;

    static LlmRequest fromJson(const framework::Json& j);
    framework::Json toJson() const;
    bool operator==(const LlmRequest&) const = default;
};

}  // namespace models
