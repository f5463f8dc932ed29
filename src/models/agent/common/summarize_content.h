#pragma once

#include <QString>
#include <optional>

#include "framework/core/json/json.h"

namespace models {

// A summary text (output "SUMMARY"); null when the agent sent none.
struct SummarizeContent {
    std::optional<QString> content;

    static SummarizeContent fromJson(const framework::Json& j);
    framework::Json toJson() const;
    bool operator==(const SummarizeContent&) const = default;
};

}  // namespace models
