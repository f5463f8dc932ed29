#pragma once

#include "framework/core/json/json.h"

namespace models {

// The payload of a process event that carries nothing known, and the decoded output of a schema
// name that no record answers to. Reading ignores its input and never fails.
struct ProcessEmpty {
    static ProcessEmpty fromJson(const framework::Json&) { return {}; }
    framework::Json toJson() const { return framework::Json::object(); }
    bool operator==(const ProcessEmpty&) const = default;
};

}  // namespace models
