#pragma once

#include <QString>
#include <optional>

#include "framework/core/json/json.h"

namespace models {

// One tag of a tag component; "label" is required.
struct TagItem {
    QString label;
    std::optional<QString> color;

    static TagItem fromJson(const framework::Json& j);
    framework::Json toJson() const;
    bool operator==(const TagItem&) const = default;
};

}  // namespace models
