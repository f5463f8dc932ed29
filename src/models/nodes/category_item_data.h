#pragma once

#include <QString>
#include <optional>

#include "framework/core/json/json.h"

namespace models {

// One category item of a summary, a report's key-value pairs or form metadata. "nodeId" (any
// number, truncated), "icon" and "key" are required; "value" is carried unchanged.
struct CategoryItemData {
    qint64 nodeId = 0;
    QString icon;
    std::optional<QString> text;
    QString key;
    std::optional<QString> label;
    framework::Json value;

    static CategoryItemData fromJson(const framework::Json& j);
    framework::Json toJson() const;
    bool operator==(const CategoryItemData&) const = default;
};

}  // namespace models
