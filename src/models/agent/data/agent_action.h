#pragma once

#include <QString>

#include "framework/core/json/json.h"

namespace models {

// One planned or executed action of an agent process.
struct AgentAction {
    QString name;
    QString description;
    bool canRerun = false;

    static AgentAction fromJson(const framework::Json& j);
    framework::Json toJson() const;
    bool operator==(const AgentAction&) const = default;
};

}  // namespace models
