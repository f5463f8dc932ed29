#pragma once

#include <QObject>
#include <QPixmap>
#include <QWidget>
#include <memory>

#include "widgets/device/device_overview_data.h"

namespace widgets {

// Shares the pointed row and the pointer's position among the charts of one overview, so
// pointing at a time in one marks it in all of them. Row -1: nothing pointed. UI thread.
class ChartSelectionHub : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    int row() const { return _row; }
    QPointF point() const { return _point; }
    void select(int row, QPointF point = {});

Q_SIGNALS:
    void selected(int row);

private:
    int _row = -1;
    QPointF _point;
};

// One time chart of the overview: x is the row index over the chart's width, y a linear scale
// of about ten ticks (the sleep chart 0 to 3), each pixel column drawing the range of the rows
// it covers. The bars, grid and labels are drawn once per size; the pointer only adds the
// dashed crosshair and the tooltip box of the selected row. UI thread.
class DeviceOverviewChart : public QWidget {
    Q_OBJECT
public:
    DeviceOverviewChart(std::shared_ptr<const DeviceOverviewData> data, int chart,
                        ChartSelectionHub* hub, QWidget* parent = nullptr);
    // The width the tooltip box must stay within.
    void setTooltipLimit(double width) { _tooltipLimit = width; }
    // The tooltip text shown now, empty for none.
    QString tooltipText() const;
    // The row under an x position in widget coordinates.
    int rowAt(double x) const;
    double rowX(int row) const;
    QRectF plotRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    const OverviewSeries& series() const { return _data->charts[_chart]; }
    double yToPixel(double y) const;
    void paintStatic(QPainter& p) const;
    std::optional<QPointF> anchorOf(int row) const;

    std::shared_ptr<const DeviceOverviewData> _data;
    int _chart;
    ChartSelectionHub* _hub;
    double _minY = 0;
    double _maxY = 1;
    double _interval = 1;
    double _tooltipLimit = 720;
    QPixmap _static;
};

}  // namespace widgets
