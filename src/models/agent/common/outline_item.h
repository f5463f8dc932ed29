#pragma once

#include <QString>

#include "framework/core/json/json.h"

namespace models {

// One entry of an outline.
struct OutlineItem {
    QString title;
    QString content;

    static OutlineItem fromJson(const framework::Json& j);
    framework::Json toJson() const;
    bool operator==(const OutlineItem&) const = default;
};

}  // namespace models
