#pragma once

#include <QString>
#include <optional>

#include "framework/core/json/json.h"

namespace models {

// One entry of a timeline component.
struct TimelineItem {
    std::optional<QString> time;
    std::optional<QString> title;
    std::optional<QString> description;
    std::optional<QString> status;

    static TimelineItem fromJson(const framework::Json& j);
    framework::Json toJson() const;
    bool operator==(const TimelineItem&) const = default;
};

}  // namespace models
