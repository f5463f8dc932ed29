#pragma once

#include <QList>
#include <QPointF>
#include <QPointer>
#include <functional>
#include <optional>

#include "widgets/charts/core/chart_view.h"

namespace widgets {

class ChartZoomController;

// One signal line: points sorted by x.
struct SignalSeries {
    QList<QPointF> points;
    QColor color{};
    double width = 1;
};

// A labelled line across the plot: horizontal at a y value, or vertical at an x value.
struct ChartValueLine {
    double value = 0;
    QPen pen{};
    QString label{};
    double fontSize = 10;
    bool labelRight = true;  // the label stands at the line's top right, else its top left
};

struct SignalChartData : ChartFrameData {
    QList<SignalSeries> series{};
    std::optional<ChartValueLine> average{};
    QList<ChartValueLine> marks{};  // vertical, drawn over the data
    double touchDistance = 5;       // along x, in pixels
    // The tooltip line of one touched point.
    std::function<QString(QPointF point)> tooltipText{};
};

// Long signals over time: each series is drawn as the minimum and maximum of each pixel column
// of the visible window (so a frame costs the points in view, at most two per column once they
// outnumber the columns), with a dashed average line, vertical mark lines with their labels,
// and the nearest points found by binary search. A shared ChartZoomController sets the visible
// window: the wheel zooms about the pointer, dragging pans. `minX`/`maxX` of the data are the
// whole span. UI thread.
class SignalChartView : public ChartView {
    Q_OBJECT
public:
    explicit SignalChartView(SignalChartData data, ChartZoomController* zoom = nullptr,
                             QWidget* parent = nullptr);
    const SignalChartData& data() const { return _data; }
    ChartTouch hitTest(QPointF point) const override;
    // The index of the point of `series` nearest to `x`; -1 for an empty series.
    static int nearestIndex(const QList<QPointF>& points, double x);

protected:
    const ChartFrameData& frame() const override { return _view; }
    void paintData(QPainter& p, const QRectF& plot, const QRectF& exposed) const override;
    std::optional<ChartTooltip> tooltipFor(const ChartTouch& touch) const override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void followZoom();
    void paintSeries(QPainter& p, const SignalSeries& series, const QRectF& plot) const;
    void paintValueLine(QPainter& p, const ChartValueLine& line, bool vertical,
                        const QRectF& plot) const;

    SignalChartData _data;
    SignalChartData _view;  // the data with the visible window as its x range
    QPointer<ChartZoomController> _zoom;
    std::optional<double> _dragX;
};

}  // namespace widgets
