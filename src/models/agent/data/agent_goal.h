#pragma once

#include <QString>

#include "framework/core/json/json.h"

namespace models {

// The goal of an agent plan.
struct AgentGoal {
    QString name;
    QString description;

    static AgentGoal fromJson(const framework::Json& j);
    framework::Json toJson() const;
    bool operator==(const AgentGoal&) const = default;
};

}  // namespace models
