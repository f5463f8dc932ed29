#pragma once

#include <QString>
#include <optional>

#include "framework/core/json/json.h"

namespace models {

// One recalled skill.
struct SkillMetadata {
    qint64 id = 0;
    QString name;
    std::optional<QString> category;
    std::optional<QString> summary;
    std::optional<QString> recommendation;
    std::optional<QString> datetime;

    static SkillMetadata fromJson(const framework::Json& j);
    framework::Json toJson() const;
    bool operator==(const SkillMetadata&) const = default;
};

}  // namespace models
