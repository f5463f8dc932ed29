#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <optional>

#include "framework/core/json/json.h"
#include "models/charts/chart_rod_stack_item.h"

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

    // The assigned colour; until one is assigned, the pool colour at `color` modulo the pool
    // size, which then stays.
    QColor chartColor() const;

    // The labels joined by ",", then per series its title and its values joined by "," (each
    // in its shortest form, whole numbers with ".0"), with nothing between the parts.
    static QString generateChartKey(const QList<ChartOptionSeries>& series,
                                    const QList<QString>& labels);
    // Gives the series of one chart their colours: the pool shuffled by a generator seeded from
    // the chart key, series i taking entry i modulo 20. The colours of a key are kept for the
    // life of the process, so an equal chart gets the same colours in every run. Any thread.
    static void assignChartColors(const QList<ChartOptionSeries>& series,
                                  const QList<QString>& labels);

    static ChartOptionSeries fromJson(const framework::Json& j);
    framework::Json toJson() const;
    // The assigned colour is not part of the value.
    bool operator==(const ChartOptionSeries& other) const {
        return data == other.data && type == other.type && title == other.title &&
               color == other.color && stack == other.stack && rods == other.rods;
    }

private:
    mutable std::optional<QColor> _assignedColor;
};

}  // namespace models
