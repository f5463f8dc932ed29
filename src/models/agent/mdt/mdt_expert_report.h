#pragma once

#include <QString>
#include <optional>

#include "framework/core/json/json.h"

namespace models {

// One expert's report in an MDT consultation.
struct MdtExpertReport {
    QString expertName;
    std::optional<QString> diagnosis;
    std::optional<QString> diagnosisBasis;
    std::optional<QString> diagnosisDiff;
    std::optional<QString> treatmentSuggestion;

    // "专家: " and the name, then one labelled line per present field, joined with "\n".
    QString content() const;

    static MdtExpertReport fromJson(const framework::Json& j);
    framework::Json toJson() const;
    bool operator==(const MdtExpertReport&) const = default;
};

}  // namespace models
