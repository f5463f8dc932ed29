#pragma once

#include <QColor>
#include <QList>
#include <QString>

#include "framework/core/json/json.h"
#include "models/flcharts/chart_rod_stack_item.h"

namespace models {

// One series of a server-described chart: a value per x label, drawn as `type` ("line" in the
// builders when the sender gives none), optionally as stacked bars from `rods`.
struct ChartOptionSeries {
    QList<double> data;  // required; every value a number
    QString type;        // required
    QString title;       // empty when absent or null
    qint64 color = 1;    // the colour index into the pool; truncated
    bool stack = false;
    // Per x position, the stacked segments of that position's bar.
    QList<QList<ChartRodStackItem>> rods;

    // The pool colour at `color` modulo the pool size.
    QColor chartColor() const;

    static ChartOptionSeries fromJson(const framework::Json& j);
    framework::Json toJson() const;
    bool operator==(const ChartOptionSeries&) const = default;
};

}  // namespace models
