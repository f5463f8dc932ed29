#pragma once

#include <QString>

#include "framework/core/json/json.h"

namespace models {

// One stacked segment of a bar, from fromY to toY. Every key is required.
struct ChartRodStackItem {
    double fromY = 0;
    double toY = 0;
    QString title;

    static ChartRodStackItem fromJson(const framework::Json& j);
    framework::Json toJson() const;
    bool operator==(const ChartRodStackItem&) const = default;
};

}  // namespace models
