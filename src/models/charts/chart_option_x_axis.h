#pragma once

#include <QList>
#include <QString>

#include "framework/core/json/json.h"

namespace models {

// The x axis of a server-described chart: its kind ("category" in the builders), the category
// labels, and optional ids of the categories.
struct ChartOptionXAxis {
    QString type;
    QList<QString> data;    // every label must be a text
    QList<qint64> dataIds;  // numbers truncated; empty when absent or null

    static ChartOptionXAxis fromJson(const framework::Json& j);
    framework::Json toJson() const;
    bool operator==(const ChartOptionXAxis&) const = default;
};

}  // namespace models
