#pragma once

#include <QString>

#include "framework/core/json/json.h"

namespace models {

// How an executed action ended.
struct AgentActionStatus {
    QString runningTime;
    QString status;

    static AgentActionStatus fromJson(const framework::Json& j);
    framework::Json toJson() const;
    bool operator==(const AgentActionStatus&) const = default;
};

}  // namespace models
