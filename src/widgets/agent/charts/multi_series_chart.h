#pragma once

#include <QWidget>

#include "models/charts/chart_option.h"

class QScrollArea;

namespace widgets {

class ChartView;

// What the line and bar views of a server-described chart share: a legend of the series (each
// series coloured by its position plus one in the colour pool), y from 0 to 1.1 × the largest
// value, the x-axis title under the axis and "分数" on y, tooltips on hover and press, and, when
// there are more labels than the width holds at 60 each, a plot 60 per label wide that scrolls
// sideways. The view takes the height its parent gives it.
class MultiSeriesChart : public QWidget {
    Q_OBJECT
public:
    const models::ChartOption& option() const { return _option; }
    ChartView* chartView() const { return _chart; }
    QScrollArea* scroller() const { return _scroll; }
    QWidget* legend() const { return _legend; }
    double maxY() const { return _maxY; }
    // The left label of value v: its integer part where v is a multiple of maxY / 5, else empty.
    static QString leftLabel(double v, double maxY);
    // The tooltip text of one value: "label\nseries: value" (one decimal).
    QString tooltipText(int series, int index) const;

protected:
    MultiSeriesChart(models::ChartOption option, QString xTitle, QWidget* parent);
    // Builds the chart view once the option and the range are known.
    void finish(ChartView* chart);
    void resizeEvent(QResizeEvent* event) override;

    models::ChartOption _option;
    QString _xTitle;
    double _maxY = 0;

private:
    void fitWidth();

    QWidget* _legend = nullptr;
    QScrollArea* _scroll = nullptr;
    ChartView* _chart = nullptr;
};

// One curved line with dots per series.
class MultiLineChart : public MultiSeriesChart {
    Q_OBJECT
public:
    MultiLineChart(models::ChartOption option, QString xTitle, QString yTitle,
                   QWidget* parent = nullptr);
};

// One group per label with one bar per series (12 wide, 4 apart), with stacked segments for
// series that carry them.
class MultiBarChart : public MultiSeriesChart {
    Q_OBJECT
public:
    MultiBarChart(models::ChartOption option, QString xTitle, QString yTitle,
                  QWidget* parent = nullptr);
};

}  // namespace widgets
