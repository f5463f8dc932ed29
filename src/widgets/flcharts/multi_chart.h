#pragma once

#include <QWidget>

#include "models/agent/charts/visual_charts.h"

namespace widgets {

// The charts of one output as cards that wrap, 16 apart: each card a 52-high header in the main
// colour with the chart's title over a 300-high body holding its line or bar chart (any other
// type: an empty body). Cards are half the width less 10, or the width less 10 in a window
// narrower than 600.
class MultiChart : public QWidget {
    Q_OBJECT
public:
    MultiChart(models::VisualCharts charts, double width, QWidget* parent = nullptr);
    void setOutput(models::VisualCharts charts);
    QList<QWidget*> cards() const { return _cards; }
    // The width of card i.
    double getWidth(int index) const;

private:
    void rebuild();

    models::VisualCharts _charts;
    double _width;
    QWidget* _body = nullptr;
    QList<QWidget*> _cards;
};

}  // namespace widgets
