#pragma once

#include <QString>

#include "framework/core/json/json.h"

namespace models {

// One tip of a training case.
struct TipRecord {
    QString title;
    QString content;

    static TipRecord fromJson(const framework::Json& j);
    framework::Json toJson() const;
    bool operator==(const TipRecord&) const = default;
};

}  // namespace models
