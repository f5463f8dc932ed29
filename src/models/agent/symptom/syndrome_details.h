#pragma once

#include <QList>

#include "framework/core/json/json.h"
#include "models/agent/symptom/syndrome_detail.h"

namespace models {

// The syndromes found (output "SYNDROMES").
struct SyndromeDetails {
    QList<SyndromeDetail> details;

    bool isNotEmpty() const { return !details.isEmpty(); }

    static SyndromeDetails fromJson(const framework::Json& j);
    framework::Json toJson() const;
    bool operator==(const SyndromeDetails&) const = default;
};

}  // namespace models
