#pragma once

#include <QList>
#include <QString>
#include <optional>

#include "framework/core/json/json.h"

namespace models {

// One phase of a treatment plan.
struct TreatmentPhase {
    QString phase;
    std::optional<QString> description;
    std::optional<QString> duration;
    std::optional<QString> notes;
    QList<QString> references;

    static TreatmentPhase fromJson(const framework::Json& j);
    framework::Json toJson() const;
    bool operator==(const TreatmentPhase&) const = default;
};

}  // namespace models
