#pragma once

#include <QString>
#include <optional>

#include "framework/core/json/json.h"

namespace models {

// Why the client came.
struct ConsultReason {
    std::optional<QString> riskFactors;
    std::optional<QString> triggers;
    std::optional<QString> perpetuatingFactors;
    std::optional<QString> protectiveFactors;
    std::optional<QString> presentingIssues;

    static ConsultReason fromJson(const framework::Json& j);
    framework::Json toJson() const;
    bool operator==(const ConsultReason&) const = default;
};

}  // namespace models
