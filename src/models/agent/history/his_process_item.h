#pragma once

#include <QString>
#include <optional>

#include "framework/core/json/json.h"

namespace models {

// One key change in the course of the illness.
struct HisProcessItem {
    QString datetime;
    QString content;
    std::optional<QString> location;

    static HisProcessItem fromJson(const framework::Json& j);
    framework::Json toJson() const;
    bool operator==(const HisProcessItem&) const = default;
};

}  // namespace models
