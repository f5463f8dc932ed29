#pragma once

#include <QList>

#include "framework/core/json/json.h"
#include "models/agent/expert/expert_opinion.h"

namespace models {

// The experts and their opinions (output "EXPERT_OPINION"); the list is required.
struct ExpertOpinions {
    QList<ExpertOpinion> expertsAndOpinions;

    static ExpertOpinions fromJson(const framework::Json& j);
    framework::Json toJson() const;
    bool operator==(const ExpertOpinions&) const = default;
};

}  // namespace models
