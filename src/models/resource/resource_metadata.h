#pragma once

#include <QList>
#include <QString>
#include <optional>

#include "framework/core/json/json.h"

namespace models {

// How a resource is shown; built by its producers, so it has a writer only.
struct ResourceMetadata {
    std::optional<QString> displayName;
    std::optional<QString> description;
    std::optional<QString> icon;
    std::optional<QString> category;
    QList<QString> tags;
    std::optional<framework::Json> extra;  // an object

    // Leaves out what is absent or empty.
    framework::Json toJson() const;
    bool operator==(const ResourceMetadata&) const = default;
};

}  // namespace models
