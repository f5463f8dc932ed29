#include "widgets/charts/core/chart_view.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

namespace widgets {

namespace {

constexpr double kTopRoom = 8;
constexpr double kRightRoom = 8;

// The multiples of `interval` from `from` to `to`; none for a range or interval that is not a
// finite positive span (a chart never loops on a bad axis).
QList<double> ticks(double from, double to, double interval) {
    QList<double> values;
    if (!(interval > 0) || !std::isfinite(from) || !std::isfinite(to) || to < from) return values;
    if ((to - from) / interval > 10000) return values;
    // Each tick from its index, so that rounding does not accumulate along the axis.
    const double first = std::ceil(from / interval);
    for (qint64 k = 0;; ++k) {
        const double v = (first + double(k)) * interval;
        if (v > to + interval * 1e-9) break;
        values.append(v);
    }
    return values;
}

QFont labelFont(const QFont& base, double size) {
    QFont font = base;
    font.setPixelSize(qMax(1, qRound(size)));
    return font;
}

}  // namespace

ChartView::ChartView(QWidget* parent) : QWidget(parent) {
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

QRectF ChartView::plotRect() const {
    const ChartFrameData& f = frame();
    const double left = f.left.nameSize + f.left.reservedSize;
    const double bottom = f.bottom.reservedSize + f.bottom.nameSize + f.bottomInset;
    return QRectF(left, kTopRoom, qMax(0.0, width() - left - kRightRoom),
                  qMax(0.0, height() - kTopRoom - bottom));
}

double ChartView::xToPixel(double x, const QRectF& plot) const {
    const ChartFrameData& f = frame();
    const double span = f.maxX - f.minX;
    if (!(span > 0)) return plot.center().x();
    return plot.left() + (x - f.minX) / span * plot.width();
}

double ChartView::yToPixel(double y, const QRectF& plot) const {
    const ChartFrameData& f = frame();
    const double span = f.maxY - f.minY;
    if (!(span > 0)) return plot.bottom();
    return plot.bottom() - (y - f.minY) / span * plot.height();
}

void ChartView::paintEvent(QPaintEvent* event) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF plot = plotRect();
    paintFrame(p, plot);
    p.save();
    const QRectF clip = plot.adjusted(-8, -kTopRoom, 8, 8);
    p.setClipRect(clip);
    // A chart wider than its scroll area is exposed a window at a time.
    paintData(p, plot, clip.intersected(QRectF(event->rect())));
    p.restore();
    paintTooltip(p);
}

void ChartView::paintFrame(QPainter& p, const QRectF& plot) const {
    const ChartFrameData& f = frame();
    p.setPen(QPen(f.grid.color, 1));
    if (f.grid.horizontal && f.grid.horizontalLines > 0) {
        for (int i = 0; i <= f.grid.horizontalLines; ++i) {
            const double y = plot.top() + plot.height() * i / f.grid.horizontalLines;
            p.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
        }
    }
    if (f.grid.vertical) {
        for (double v : ticks(std::ceil(f.minX), f.maxX, 1)) {
            const double x = xToPixel(v, plot);
            p.drawLine(QPointF(x, plot.top()), QPointF(x, plot.bottom()));
        }
    }
    const auto edge = [&](const QColor& color, QPointF a, QPointF b) {
        if (!color.isValid() || color.alpha() == 0) return;
        p.setPen(QPen(color, 1));
        p.drawLine(a, b);
    };
    edge(f.border.left, plot.topLeft(), plot.bottomLeft());
    edge(f.border.bottom, plot.bottomLeft(), plot.bottomRight());
    edge(f.border.top, plot.topLeft(), plot.topRight());
    edge(f.border.right, plot.topRight(), plot.bottomRight());

    if (f.left.label) {
        p.setFont(labelFont(font(), f.left.fontSize));
        p.setPen(f.left.color);
        for (double v : ticks(f.minY, f.maxY, f.left.interval)) {
            const QString text = f.left.label(v);
            if (text.isEmpty()) continue;
            const double y = yToPixel(v, plot);
            p.drawText(QRectF(f.left.nameSize, y - 10, f.left.reservedSize - 4, 20),
                       Qt::AlignRight | Qt::AlignVCenter, text);
        }
    }
    if (f.bottom.label) {
        p.setFont(labelFont(font(), f.bottom.fontSize));
        p.setPen(f.bottom.color);
        const QRectF labelled = plot.adjusted(f.bottom.labelInset, 0, -f.bottom.labelInset, 0);
        for (double v : ticks(f.minX, f.maxX, f.bottom.interval)) {
            const QString text = f.bottom.label(v);
            if (text.isEmpty()) continue;
            double x = xToPixel(v, plot);
            x = std::clamp(x, labelled.left(), labelled.right());
            p.drawText(QRectF(x - 40, plot.bottom() + f.bottom.labelOffset, 80,
                              f.bottom.reservedSize - f.bottom.labelOffset),
                       Qt::AlignHCenter | Qt::AlignTop, text);
        }
    }
    if (!f.left.name.isEmpty() && f.left.nameSize > 0) {
        p.save();
        p.setPen(QColor(0x9E, 0x9E, 0x9E));
        p.setFont(labelFont(font(), 12));
        p.translate(f.left.nameSize / 2, plot.center().y());
        p.rotate(-90);
        p.drawText(QRectF(-plot.height() / 2, -f.left.nameSize / 2, plot.height(), f.left.nameSize),
                   Qt::AlignCenter, f.left.name);
        p.restore();
    }
    if (!f.bottom.name.isEmpty() && f.bottom.nameSize > 0) {
        p.setPen(QColor(0x9E, 0x9E, 0x9E));
        p.setFont(labelFont(font(), 12));
        p.drawText(QRectF(plot.left(), plot.bottom() + f.bottom.reservedSize, plot.width(),
                          f.bottom.nameSize),
                   Qt::AlignCenter, f.bottom.name);
    }
}

void ChartView::paintTooltip(QPainter& p) const {
    if (_touched.isEmpty()) return;
    const auto tip = tooltipFor(_touched);
    if (!tip || tip->first.isEmpty()) return;
    const ChartTooltipStyle& style = frame().tooltip;
    QFont font = labelFont(this->font(), 12);
    font.setBold(true);
    p.setFont(font);
    const QFontMetricsF metrics(font);
    const QString text = tip->first.join(QLatin1Char('\n'));
    const double inner = qMax(10.0, style.maxWidth - 2 * style.padding);
    const QRectF bounds =
        metrics.boundingRect(QRectF(0, 0, inner, 10000), Qt::AlignHCenter | Qt::TextWordWrap, text);
    const double w = bounds.width() + 2 * style.padding;
    const double h = bounds.height() + 2 * style.padding;
    QPointF anchor = tip->second;
    double top = anchor.y() - style.margin - h;
    if (top < 0) top = anchor.y() + style.margin;
    const double left = std::clamp(anchor.x() - w / 2, 0.0, qMax(0.0, width() - w));
    const QRectF box(left, std::min(top, qMax(0.0, height() - h)), w, h);
    p.setPen(Qt::NoPen);
    p.setBrush(style.background);
    p.drawRoundedRect(box, 4, 4);
    p.setPen(style.text);
    p.drawText(box.adjusted(style.padding, style.padding, -style.padding, -style.padding),
               Qt::AlignHCenter | Qt::TextWordWrap, text);
}

void ChartView::touchAt(QPointF point) {
    ChartTouch touch = hitTest(point);
    const bool changed =
        touch.group != _touched.group || touch.rod != _touched.rod || touch.spots != _touched.spots;
    _touched = std::move(touch);
    if (changed) update();
    if (_onTouch && !_touched.isEmpty()) _onTouch(_touched);
}

void ChartView::mouseMoveEvent(QMouseEvent* event) { touchAt(event->position()); }

void ChartView::mousePressEvent(QMouseEvent* event) { touchAt(event->position()); }

void ChartView::leaveEvent(QEvent*) {
    if (_touched.isEmpty()) return;
    _touched = {};
    update();
}

BarChartView::BarChartView(BarChartData data, QWidget* parent) : ChartView(parent) {
    setData(std::move(data));
}

void BarChartView::setData(BarChartData data) {
    _data = std::move(data);
    // Group i sits at the centre of the i-th of n equal slots.
    _data.minX = -0.5;
    _data.maxX = double(_data.groups.size()) - 0.5;
    update();
}

QRectF BarChartView::rodRect(int group, int rod, const QRectF& plot) const {
    if (group < 0 || group >= _data.groups.size()) return {};
    const BarChartGroupData& g = _data.groups[group];
    if (rod < 0 || rod >= g.rods.size()) return {};
    double total = 0;
    for (const auto& r : g.rods) total += r.width;
    total += g.barsSpace * double(g.rods.size() - 1);
    double x = xToPixel(group, plot) - total / 2;
    for (int i = 0; i < rod; ++i) x += g.rods[i].width + g.barsSpace;
    const BarChartRodData& r = g.rods[rod];
    const double y1 = yToPixel(r.fromY, plot);
    const double y2 = yToPixel(r.toY, plot);
    return QRectF(x, std::min(y1, y2), r.width, std::abs(y1 - y2));
}

QRectF BarChartView::rodRect(int group, int rod) const { return rodRect(group, rod, plotRect()); }

void BarChartView::paintData(QPainter& p, const QRectF& plot, const QRectF& exposed) const {
    p.setPen(Qt::NoPen);
    for (int g = 0; g < _data.groups.size(); ++g) {
        const auto& rods = _data.groups[g].rods;
        for (int r = 0; r < rods.size(); ++r) {
            const QRectF rect = rodRect(g, r, plot);
            if (rect.isNull() || rect.right() < exposed.left() || rect.left() > exposed.right()) {
                continue;
            }
            const double radius = std::min({rods[r].radius, rect.width() / 2, rect.height() / 2});
            QPainterPath shape;
            shape.addRoundedRect(rect, radius, radius);
            p.setBrush(rods[r].color);
            p.drawPath(shape);
            if (rods[r].stackItems.isEmpty()) continue;
            p.save();
            p.setClipPath(shape, Qt::IntersectClip);
            for (const auto& item : rods[r].stackItems) {
                const double y1 = yToPixel(item.fromY, plot);
                const double y2 = yToPixel(item.toY, plot);
                p.fillRect(QRectF(rect.left(), std::min(y1, y2), rect.width(), std::abs(y1 - y2)),
                           item.color);
            }
            p.restore();
        }
    }
}

ChartTouch BarChartView::hitTest(QPointF point) const {
    const QRectF plot = plotRect();
    const double extra = _data.touchExtraThreshold;
    for (int g = 0; g < _data.groups.size(); ++g) {
        for (int r = 0; r < _data.groups[g].rods.size(); ++r) {
            const QRectF rect = rodRect(g, r, plot);
            // A bar of zero height can still be touched along its width.
            const QRectF target = rect.adjusted(-extra, -extra, extra, extra);
            if (target.contains(point)) return {g, r, {}};
        }
    }
    return {};
}

std::optional<std::pair<QStringList, QPointF>> BarChartView::tooltipFor(
    const ChartTouch& touch) const {
    if (!_data.tooltipText || touch.group < 0) return std::nullopt;
    const QRectF rect = rodRect(touch.group, touch.rod);
    return std::pair{_data.tooltipText(touch.group, touch.rod),
                     QPointF(rect.center().x(), rect.top())};
}

LineChartView::LineChartView(LineChartData data, QWidget* parent) : ChartView(parent) {
    setData(std::move(data));
}

void LineChartView::setData(LineChartData data) {
    _data = std::move(data);
    update();
}

QPointF LineChartView::spotPoint(int line, int spot) const {
    const QRectF plot = plotRect();
    const QPointF s = _data.lines.value(line).spots.value(spot);
    return {xToPixel(s.x(), plot), yToPixel(s.y(), plot)};
}

void LineChartView::paintData(QPainter& p, const QRectF& plot, const QRectF& exposed) const {
    for (const LineChartBarData& line : _data.lines) {
        QList<QPointF> points;
        points.reserve(line.spots.size());
        for (const QPointF& s : line.spots)
            points.append({xToPixel(s.x(), plot), yToPixel(s.y(), plot)});
        if (points.isEmpty()) continue;
        // With spots in x order, the stretch from the last spot left of the exposed part to the
        // first right of it draws everything that shows (the tangents still come from the whole
        // line); stroking the spots outside is the bulk of a wide chart's paint.
        const double reach = line.width + line.dotRadius + line.dotStrokeWidth;
        const double left = exposed.left() - reach;
        const double right = exposed.right() + reach;
        const bool ordered = std::is_sorted(points.begin(), points.end(),
                                            [](auto& a, auto& b) { return a.x() < b.x(); });
        qsizetype first = 0;
        qsizetype last = points.size() - 1;
        if (ordered) {
            while (first + 1 < points.size() && points[first + 1].x() < left) ++first;
            while (last > first && points[last - 1].x() > right) --last;
        }
        const auto shown = [&](const QPointF& point) {
            return point.x() >= left && point.x() <= right;
        };
        QPainterPath path(points[first]);
        for (qsizetype i = first + 1; i <= last; ++i) {
            if (!line.isCurved) {
                path.lineTo(points[i]);
                continue;
            }
            // A cubic through neighbours' tangents (smoothness 0.35).
            const QPointF before = points[std::max<qsizetype>(0, i - 2)];
            const QPointF from = points[i - 1];
            const QPointF to = points[i];
            const QPointF after = points[std::min(points.size() - 1, i + 1)];
            path.cubicTo(from + (to - before) * 0.35 / 2, to - (after - from) * 0.35 / 2, to);
        }
        if (line.gradientBelow) {
            QPainterPath area = path;
            area.lineTo(points[last].x(), plot.bottom());
            area.lineTo(points[first].x(), plot.bottom());
            area.closeSubpath();
            QLinearGradient gradient(0, plot.top(), 0, plot.bottom());
            QColor top = *line.gradientBelow;
            gradient.setColorAt(0, top);
            top.setAlpha(0);
            gradient.setColorAt(1, top);
            p.fillPath(area, gradient);
        }
        QPen pen(line.color, line.width);
        pen.setCapStyle(Qt::RoundCap);
        pen.setJoinStyle(Qt::RoundJoin);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        p.drawPath(path);
        if (!line.showDots) continue;
        p.setPen(QPen(line.dotStrokeColor, line.dotStrokeWidth));
        p.setBrush(line.color);
        for (qsizetype i = first; i <= last; ++i) {
            if (shown(points[i])) p.drawEllipse(points[i], line.dotRadius, line.dotRadius);
        }
    }
}

ChartTouch LineChartView::hitTest(QPointF point) const {
    const QRectF plot = plotRect();
    ChartTouch touch;
    // The spots nearest along x, one per line, within the touch distance.
    for (int l = 0; l < _data.lines.size(); ++l) {
        int best = -1;
        double bestDistance = _data.touchDistance;
        const auto& spots = _data.lines[l].spots;
        for (int s = 0; s < spots.size(); ++s) {
            const double distance = std::abs(xToPixel(spots[s].x(), plot) - point.x());
            if (distance <= bestDistance) {
                bestDistance = distance;
                best = s;
            }
        }
        if (best >= 0) touch.spots.append({l, best});
    }
    return touch;
}

std::optional<std::pair<QStringList, QPointF>> LineChartView::tooltipFor(
    const ChartTouch& touch) const {
    if (!_data.tooltipText || touch.spots.isEmpty()) return std::nullopt;
    QStringList lines;
    double top = height();
    double x = 0;
    for (const auto& [line, spot] : touch.spots) {
        lines.append(_data.tooltipText(line, spot));
        const QPointF at = spotPoint(line, spot);
        top = std::min(top, at.y());
        x = at.x();
    }
    return std::pair{lines, QPointF(x, top)};
}

}  // namespace widgets
