#pragma once

#include <QList>
#include <QWidget>

#include "client/data/models/biosignal_chart_data.h"
#include "models/nodes/mark_item_node_data.h"

namespace widgets {
class ChartZoomController;
class SignalChartView;
}  // namespace widgets

namespace client::psy_report {

// One raw signal chart of the report, 260 high: the title over the plot, the plot with its
// average line ("平均值: " and three decimals, dashed blue) and a red dashed line per mark
// (labelled right of the line when its text holds "开始", else left), and the legend column.
// Zoom and pan follow `zoom`, which every chart of the report shares. UI thread.
class PsyRawSignalChart : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 260;
    static constexpr int kLegendWidth = 144;

    PsyRawSignalChart(const BiosignalChartData& chart, const QList<models::MarkItemNodeData>& marks,
                      widgets::ChartZoomController* zoom, QWidget* parent = nullptr);

    widgets::SignalChartView* plot() const { return _plot; }

    // The plot's texts: values with two decimals, times as local "HH:mm:ss" and a tooltip's as
    // "MM-dd HH:mm:ss.SSS：" and the value with three decimals.
    static QString timeLabel(double micros);
    static QString tooltipText(QPointF point);

private:
    widgets::SignalChartView* _plot = nullptr;
};

}  // namespace client::psy_report
