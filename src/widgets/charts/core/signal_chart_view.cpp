#include "widgets/charts/core/signal_chart_view.h"

#include <QMouseEvent>
#include <QPainterPath>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <limits>

#include "widgets/charts/core/chart_zoom_controller.h"

namespace widgets {

namespace {

constexpr double kWheelStep = 1.25;

bool lessX(const QPointF& point, double x) { return point.x() < x; }

}  // namespace

SignalChartView::SignalChartView(SignalChartData data, ChartZoomController* zoom, QWidget* parent)
    : ChartView(parent), _data(std::move(data)), _view(_data), _zoom(zoom) {
    if (_zoom) connect(_zoom, &ChartZoomController::changed, this, &SignalChartView::followZoom);
    followZoom();
}

void SignalChartView::followZoom() {
    if (_zoom) {
        const auto [from, to] = _zoom->window(_data.minX, _data.maxX);
        _view.minX = from;
        _view.maxX = to;
    }
    update();
}

int SignalChartView::nearestIndex(const QList<QPointF>& points, double x) {
    if (points.isEmpty()) return -1;
    const auto it = std::lower_bound(points.begin(), points.end(), x, lessX);
    if (it == points.end()) return int(points.size()) - 1;
    if (it == points.begin()) return 0;
    const auto before = std::prev(it);
    return int((x - before->x() <= it->x() - x ? before : it) - points.begin());
}

ChartTouch SignalChartView::hitTest(QPointF point) const {
    ChartTouch touch;
    const QRectF plot = plotRect();
    if (!plot.adjusted(-1, -1, 1, 1).contains(point) || !(_view.maxX > _view.minX)) return touch;
    const double x =
        _view.minX + (point.x() - plot.left()) / plot.width() * (_view.maxX - _view.minX);
    for (int s = 0; s < _view.series.size(); ++s) {
        const int i = nearestIndex(_view.series[s].points, x);
        if (i < 0) continue;
        if (std::abs(xToPixel(_view.series[s].points[i].x(), plot) - point.x()) <=
            _view.touchDistance) {
            touch.spots.append({s, i});
        }
    }
    return touch;
}

std::optional<ChartTooltip> SignalChartView::tooltipFor(const ChartTouch& touch) const {
    if (touch.spots.isEmpty() || !_view.tooltipText) return std::nullopt;
    const QRectF plot = plotRect();
    ChartTooltip tip;
    for (const auto& [s, i] : touch.spots) {
        const QPointF value = _view.series[s].points[i];
        tip.items.append({_view.tooltipText(value), QColor(Qt::white), 12, true});
        tip.anchor = QPointF(xToPixel(value.x(), plot), yToPixel(value.y(), plot));
    }
    return tip;
}

void SignalChartView::paintSeries(QPainter& p, const SignalSeries& series,
                                  const QRectF& plot) const {
    const QList<QPointF>& points = series.points;
    if (points.isEmpty()) return;
    // One point either side of the window, so the line reaches the edges.
    auto first = std::lower_bound(points.begin(), points.end(), _view.minX, lessX);
    auto last = std::lower_bound(first, points.end(), _view.maxX, lessX);
    if (first != points.begin()) --first;
    if (last != points.end()) ++last;
    const qsizetype count = last - first;
    if (count <= 0) return;
    p.setPen(QPen(series.color, series.width));
    const int columns = std::max(1, int(std::ceil(plot.width())));
    if (count <= 2 * columns) {
        QPolygonF line;
        line.reserve(count);
        for (auto it = first; it != last; ++it) {
            line << QPointF(xToPixel(it->x(), plot), yToPixel(it->y(), plot));
        }
        p.drawPolyline(line);
        return;
    }
    // More points than pixels: each column as the span of its values, joined in order.
    QPolygonF path;
    path.reserve(2 * columns + 2);
    int column = std::numeric_limits<int>::min();
    double low = 0;
    double high = 0;
    const auto flush = [&](int at) {
        const double x = plot.left() + at + 0.5;
        path << QPointF(x, yToPixel(low, plot)) << QPointF(x, yToPixel(high, plot));
    };
    for (auto it = first; it != last; ++it) {
        const int at = int(std::floor(xToPixel(it->x(), plot) - plot.left()));
        if (at != column) {
            if (column != std::numeric_limits<int>::min()) flush(column);
            column = at;
            low = high = it->y();
        } else {
            low = std::min(low, it->y());
            high = std::max(high, it->y());
        }
    }
    flush(column);
    p.drawPolyline(path);
}

void SignalChartView::paintValueLine(QPainter& p, const ChartValueLine& line, bool vertical,
                                     const QRectF& plot) const {
    p.setPen(line.pen);
    QFont font = p.font();
    font.setPointSizeF(line.fontSize);
    p.setFont(font);
    const QFontMetricsF metrics(font);
    const double textWidth = metrics.horizontalAdvance(line.label);
    if (vertical) {
        const double x = xToPixel(line.value, plot);
        if (x < plot.left() - 1 || x > plot.right() + 1) return;
        p.drawLine(QPointF(x, plot.top()), QPointF(x, plot.bottom()));
        if (line.label.isEmpty()) return;
        p.setPen(line.pen.color());
        const double left = line.labelRight ? x + 2 : x - 2 - textWidth;
        p.drawText(QPointF(left, plot.top() + metrics.ascent()), line.label);
        return;
    }
    const double y = yToPixel(line.value, plot);
    p.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
    if (line.label.isEmpty()) return;
    p.setPen(line.pen.color());
    p.drawText(QPointF(plot.right() - textWidth - 2, y - metrics.descent() - 1), line.label);
}

void SignalChartView::paintData(QPainter& p, const QRectF& plot, const QRectF&) const {
    p.save();
    p.setClipRect(plot);
    p.setRenderHint(QPainter::Antialiasing, false);
    for (const SignalSeries& series : _view.series) paintSeries(p, series, plot);
    p.setRenderHint(QPainter::Antialiasing, true);
    if (_view.average && std::isfinite(_view.average->value)) {
        paintValueLine(p, *_view.average, false, plot);
    }
    for (const ChartValueLine& mark : _view.marks) paintValueLine(p, mark, true, plot);
    // The touched points: an indicator across the plot and a dot.
    for (const auto& [s, i] : touched().spots) {
        if (s >= _view.series.size() || i >= _view.series[s].points.size()) continue;
        const QPointF value = _view.series[s].points[i];
        const QPointF at(xToPixel(value.x(), plot), yToPixel(value.y(), plot));
        QPen indicator(Qt::red, 1.5);
        indicator.setDashPattern({8.0 / 1.5, 2.0 / 1.5});
        p.setPen(indicator);
        p.drawLine(QPointF(at.x(), plot.top()), QPointF(at.x(), plot.bottom()));
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::green);
        p.drawEllipse(at, 6, 6);
    }
    p.restore();
}

void SignalChartView::wheelEvent(QWheelEvent* event) {
    const QRectF plot = plotRect();
    if (!_zoom || plot.width() <= 0) return ChartView::wheelEvent(event);
    const double delta =
        event->angleDelta().y() != 0 ? event->angleDelta().y() : event->angleDelta().x();
    if (delta == 0) return;
    const double anchor = (event->position().x() - plot.left()) / plot.width();
    _zoom->zoomBy(delta > 0 ? kWheelStep : 1 / kWheelStep, anchor);
    event->accept();
}

void SignalChartView::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) _dragX = event->position().x();
    ChartView::mousePressEvent(event);
}

void SignalChartView::mouseMoveEvent(QMouseEvent* event) {
    const QRectF plot = plotRect();
    if (_zoom && _dragX && (event->buttons() & Qt::LeftButton) && plot.width() > 0) {
        _zoom->panBy(-(event->position().x() - *_dragX) / plot.width());
        _dragX = event->position().x();
    } else if (!(event->buttons() & Qt::LeftButton)) {
        _dragX.reset();
    }
    ChartView::mouseMoveEvent(event);
}

}  // namespace widgets
