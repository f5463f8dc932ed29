#pragma once

namespace velmora {

// The outcome of one skill run, as the skill events carry it.
struct SkillExecutionResult {
    bool success = false;

    bool operator==(const SkillExecutionResult&) const = default;
};

}  // namespace velmora
