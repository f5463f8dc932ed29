#pragma once

#include <QString>
#include <optional>

namespace models {

// The kinds of registry resource; a value's name is its text in URNs and keys.
enum class ResourceType {
    skill,
    plugin,
    agent,
    scenario,
    kb,
    workflow,
    memory,
    prompt,
    tool,
    hook
};

QString resourceTypeName(ResourceType type);
// The value whose name is exactly `text` (case-sensitive, untrimmed); none for any other text.
std::optional<ResourceType> resourceTypeFromString(const QString& text);

}  // namespace models
