#pragma once

#include <QString>
#include <optional>

#include "framework/core/json/json.h"

namespace models {

// The conclusion of an MDT consultation.
struct MdtSummary {
    std::optional<QString> diagnosis;
    std::optional<QString> diagnosisDiff;
    std::optional<QString> suggestions;
    std::optional<QString> checkAdvice;
    std::optional<QString> riskMonitor;

    // One labelled line per present field, joined with "\n"; a present empty value gives its label
    // alone, and all five absent give the empty text.
    QString content() const;

    static MdtSummary fromJson(const framework::Json& j);
    framework::Json toJson() const;
    bool operator==(const MdtSummary&) const = default;
};

}  // namespace models
