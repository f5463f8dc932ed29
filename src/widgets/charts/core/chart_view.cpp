#include "widgets/charts/core/chart_view.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainterPath>
#include <QVariantAnimation>
#include <QWheelEvent>
#include <QtMath>
#include <algorithm>
#include <cmath>

namespace widgets {

namespace {

// Segments a piece of a line is stroked with. Qt's antialiased fill of one wide stroke of a long
// line that turns up and down costs about half a millisecond a segment (25 ms for 50); in pieces
// it costs a tenth of that. Round caps where two pieces meet make the line's round join there.
constexpr qsizetype kStrokePieceSegments = 4;

// A curved line's control offset at spot `i`: a cubic through the neighbours' tangents
// (smoothness 0.35), flat at a peak, a trough or a level stretch and never steeper than the
// rise to either neighbour, so the curve stays between the values it joins: a count of 0 between
// 1s does not dip below 0. Both segments at a spot share the offset, so the curve stays smooth.
QPointF curveTangent(const QList<QPointF>& points, qsizetype i) {
    const QPointF before = points[std::max<qsizetype>(0, i - 1)];
    const QPointF at = points[i];
    const QPointF after = points[std::min(points.size() - 1, i + 1)];
    QPointF tangent = (after - before) * 0.35 / 2;
    const double rise = at.y() - before.y();
    const double fall = after.y() - at.y();
    if (i > 0 && i + 1 < points.size() && rise * fall <= 0) {
        tangent.setY(0);
    } else {
        const double limit = std::min(i > 0 ? std::abs(rise) : std::abs(fall),
                                      i + 1 < points.size() ? std::abs(fall) : std::abs(rise));
        tangent.setY(std::clamp(tangent.y(), -limit, limit));
    }
    return tangent;
}

// The multiples of `interval` from `from` to `to`; none for a range or interval that is not a
// finite positive span (a chart never loops on a bad axis).
QList<double> ticks(double from, double to, double interval) {
    QList<double> values;
    if (!(interval > 0) || !std::isfinite(from) || !std::isfinite(to) || to < from) return values;
    if ((to - from) / interval > 10000) return values;
    // Each tick from its index, so that rounding does not accumulate along the axis.
    const double first = std::ceil(from / interval - 1e-9);
    for (qint64 k = 0;; ++k) {
        const double v = (first + double(k)) * interval;
        if (v > to + interval * 1e-9) break;
        values.append(std::abs(v) < interval * 1e-9 ? 0.0 : v);
    }
    return values;
}

QFont labelFont(const QFont& base, double size) {
    QFont font = base;
    font.setPixelSize(qMax(1, qRound(size)));
    return font;
}

// A rectangle on whole pixels, at least one wide; a span under half a pixel high draws nothing.
QRect pixelRect(double x, double y, double w, double h) {
    const int left = int(std::lround(x));
    const int top = int(std::lround(y));
    const int right = std::max(left + 1, int(std::lround(x + w)));
    const int bottom = int(std::lround(y + h));
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

// Where a chart paints the part of its tooltip that reaches out of it: a child of the window,
// over everything, letting the pointer through.
class TooltipLayer : public QWidget {
public:
    using Painter = std::function<void(QPainter&, QPointF)>;
    TooltipLayer(QWidget* window, Painter paint) : QWidget(window), _paint(std::move(paint)) {
        setObjectName(QStringLiteral("chartTooltip"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
    }
    // The chart point the layer's top left corner stands over.
    void setOrigin(QPointF origin) { _origin = origin; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        _paint(p, _origin);
    }

private:
    Painter _paint;
    QPointF _origin;
};

double intervalOf(const ChartSideTitles& side, double from, double to) {
    return side.interval > 0 ? side.interval : ChartView::niceInterval(from, to);
}

}  // namespace

QString ChartView::valueText(double value) {
    if (!std::isfinite(value)) return {};
    if (std::abs(value - std::round(value)) < 1e-9)
        return QString::number(qint64(std::round(value)));
    return QString::number(value, 'f', 1);
}

double ChartView::niceInterval(double from, double to, int count) {
    const double span = to - from;
    if (!(span > 0) || !std::isfinite(span) || count < 1) return 1;
    const double raw = span / count;
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    for (double m : {1.0, 2.0, 5.0, 10.0}) {
        if (raw <= m * power) return m * power;
    }
    return 10 * power;
}

ChartView::ChartView(QWidget* parent) : QWidget(parent) {
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

ChartView::~ChartView() { delete _tooltipLayer; }

QRectF ChartView::plotRect() const {
    const ChartFrameData& f = frame();
    const QMargins m = contentsMargins();
    const double left = m.left() + f.leftInset + f.left.nameSize + f.left.reservedSize;
    const double right =
        m.right() + (f.right.reservedSize > 0 ? f.right.reservedSize : f.rightInset);
    const double top = m.top() + f.topInset;
    const double bottom = m.bottom() + f.bottom.reservedSize + f.bottom.nameSize + f.bottomInset;
    return QRectF(left, top, qMax(0.0, width() - left - right), qMax(0.0, height() - top - bottom));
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
    const QRectF clip =
        frame().clipData ? plot.adjusted(-8, -frame().topInset, 8, 8) : QRectF(rect());
    if (frame().clipData) p.setClipRect(clip);
    // A chart wider than its scroll area is exposed a window at a time.
    if (!paintDataPicture(p, plot, clip))
        paintData(p, plot, clip.intersected(QRectF(event->rect())));
    p.restore();
    if (const auto& extra = frame().extraLine) {
        const double y = yToPixel(extra->y, plot);
        p.setPen(extra->pen);
        p.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
    }
    if (const auto layout = tooltipLayout(); layout && layout->box.top() >= 0)
        paintTooltip(p, *layout);
}

void ChartView::dataChanged() {
    ++_dataRevision;
    _picture = {};
    update();
}

bool ChartView::paintDataPicture(QPainter& p, const QRectF& plot, const QRectF& area) {
    // Larger pictures (a chart far wider than its scroll area) cost more memory than their
    // paints of a window at a time cost time.
    constexpr qint64 kLargestPicture = 4'000'000;
    const QRect whole = area.toAlignedRect();
    const qreal ratio = devicePixelRatioF();
    const QSize pixels(qCeil(whole.width() * ratio), qCeil(whole.height() * ratio));
    if (!keepsDataPicture() || pixels.isEmpty() ||
        qint64(pixels.width()) * pixels.height() > kLargestPicture) {
        return false;
    }
    const bool stale = _picture.image.isNull() || _picture.revision != _dataRevision ||
                       _picture.area != whole || _picture.plot != plot ||
                       _picture.image.devicePixelRatio() != ratio;
    if (stale) {
        QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(ratio);
        image.fill(Qt::transparent);
        QPainter layer(&image);
        // The state the data would have been painted with on the widget.
        layer.setRenderHints(p.renderHints());
        layer.setFont(p.font());
        layer.setPen(p.pen());
        layer.setBrush(p.brush());
        layer.translate(-whole.topLeft());
        paintData(layer, plot, QRectF(whole));
        layer.end();
        _picture = {std::move(image), whole, plot, _dataRevision};
    }
    p.drawImage(whole.topLeft(), _picture.image);
    return true;
}

void ChartView::paintFrame(QPainter& p, const QRectF& plot) const {
    const ChartFrameData& f = frame();
    if (f.grid.horizontal) {
        QList<double> values;
        if (f.grid.horizontalInterval > 0) {
            values = ticks(f.minY, f.maxY, f.grid.horizontalInterval);
        } else if (f.grid.horizontalLines > 0) {
            for (int i = 0; i <= f.grid.horizontalLines; ++i) {
                values.append(f.minY + (f.maxY - f.minY) * i / f.grid.horizontalLines);
            }
        }
        for (double v : values) {
            p.setPen(f.grid.line ? f.grid.line(v) : QPen(f.grid.color, 1));
            const double y = yToPixel(v, plot);
            p.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
        }
    }
    if (f.grid.vertical) {
        p.setPen(QPen(f.grid.color, 1));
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

    const double contentLeft = contentsMargins().left();
    const auto sideLabels = [&](const ChartSideTitles& side, bool onLeft) {
        if (!side.label) return;
        const QFont font = labelFont(this->font(), side.fontSize);
        p.setFont(font);
        p.setPen(side.color);
        // A label centred on the lowest or highest value would stand half outside the widget,
        // which clips it: its digits (from the baseline up a cap height) are kept inside.
        const QFontMetricsF metrics(font);
        const double baseline = (metrics.ascent() - metrics.descent()) / 2;
        const double lowest = qMax(0.0, metrics.capHeight() - baseline);
        const double highest = qMax(lowest, height() - baseline - 1);
        for (double v : ticks(f.minY, f.maxY, intervalOf(side, f.minY, f.maxY))) {
            const QString text = side.label(v);
            if (text.isEmpty()) continue;
            const double y = std::clamp(yToPixel(v, plot), lowest, highest);
            if (onLeft) {
                p.drawText(QRectF(contentLeft + f.leftInset + side.nameSize, y - 10,
                                  side.reservedSize - 4 - side.labelOffset, 20),
                           Qt::AlignRight | Qt::AlignVCenter, text);
            } else {
                p.drawText(QRectF(plot.right() + side.labelOffset, y - 10,
                                  qMax(0.0, side.reservedSize - side.labelOffset), 20),
                           Qt::AlignLeft | Qt::AlignVCenter, text);
            }
        }
    };
    sideLabels(f.left, true);
    sideLabels(f.right, false);
    if (f.bottom.label) {
        p.setFont(labelFont(font(), f.bottom.fontSize));
        p.setPen(f.bottom.color);
        const double top = plot.bottom() + f.bottom.labelOffset;
        for (const BottomLabel& label : bottomLabels(plot)) {
            if (f.bottom.angle == 0) {
                p.drawText(QRectF(label.x - 40 + f.bottom.shift.x(), top + f.bottom.shift.y(), 80,
                                  f.bottom.reservedSize - f.bottom.labelOffset),
                           Qt::AlignHCenter | Qt::AlignTop, label.text);
                continue;
            }
            p.save();
            p.translate(label.x + f.bottom.shift.x(), top + f.bottom.shift.y());
            p.rotate(f.bottom.angle);
            p.drawText(QRectF(-40, 0, 80, 20), Qt::AlignHCenter | Qt::AlignTop, label.text);
            p.restore();
        }
    }
    if (!f.left.name.isEmpty() && f.left.nameSize > 0) {
        p.save();
        p.setPen(QColor(0x9E, 0x9E, 0x9E));
        p.setFont(labelFont(font(), 12));
        p.translate(contentLeft + f.leftInset + f.left.nameSize / 2, plot.center().y());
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

QList<ChartView::BottomLabel> ChartView::bottomLabels() const { return bottomLabels(plotRect()); }

QList<ChartView::BottomLabel> ChartView::bottomLabels(const QRectF& plot) const {
    const ChartFrameData& f = frame();
    QList<BottomLabel> labels;
    if (!f.bottom.label) return labels;
    const QRectF labelled = plot.adjusted(f.bottom.labelInset, 0, -f.bottom.labelInset, 0);
    for (double v : ticks(f.minX, f.maxX, intervalOf(f.bottom, f.minX, f.maxX))) {
        QString text = f.bottom.label(v);
        if (text.isEmpty()) continue;
        const double x = std::clamp(bottomLabelX(v, plot), labelled.left(),
                                    qMax(labelled.left(), labelled.right()));
        labels.append({v, x, std::move(text)});
    }
    if (f.bottom.angle == 0) return labels;
    // Parallel turned labels overlap unless their distance across the text is at least a line:
    // keep every step-th label, with the smallest step that leaves no neighbours closer.
    const double across = std::abs(std::sin(qDegreesToRadians(f.bottom.angle)));
    const double lineHeight = QFontMetricsF(labelFont(font(), f.bottom.fontSize)).height();
    const double minGap = lineHeight / qMax(across, 0.1);
    const auto fits = [&](qsizetype step) {
        for (qsizetype i = step; i < labels.size(); i += step) {
            if (labels[i].x - labels[i - step].x < minGap) return false;
        }
        return true;
    };
    qsizetype step = 1;
    while (step < labels.size() && !fits(step)) ++step;
    if (step == 1) return labels;
    QList<BottomLabel> kept;
    for (qsizetype i = 0; i < labels.size(); i += step) kept.append(labels[i]);
    return kept;
}

double ChartView::bottomLabelX(double value, const QRectF& plot) const {
    return xToPixel(value, plot);
}

std::optional<ChartView::TooltipLayout> ChartView::tooltipLayout() const {
    if (_touched.isEmpty()) return std::nullopt;
    auto tip = tooltipFor(_touched);
    if (!tip || tip->items.isEmpty()) return std::nullopt;
    const ChartTooltipStyle& style = frame().tooltip;
    const double inner = qMax(10.0, style.maxWidth - 2 * style.padding);
    TooltipLayout layout{std::move(*tip), {}, {}, 0};
    double textHeight = 0;
    for (const ChartTooltipItem& item : layout.tip.items) {
        QFont font = labelFont(this->font(), item.fontSize);
        font.setBold(item.bold);
        const QRectF bounds = QFontMetricsF(font).boundingRect(
            QRectF(0, 0, inner, 10000), Qt::AlignHCenter | Qt::TextWordWrap, item.text);
        layout.lineHeights.append(bounds.height());
        layout.textWidth = std::max(layout.textWidth, bounds.width());
        textHeight += bounds.height();
    }
    const double w = layout.textWidth + 2 * style.padding;
    const double h = textHeight + 2 * style.padding;
    const QPointF anchor = layout.tip.anchor;
    const double left = std::clamp(anchor.x() - w / 2, 0.0, qMax(0.0, width() - w));
    double top = anchor.y() - style.margin - h;
    // Below the element only when the window has no room above it either: a tooltip drawn in
    // the bar's own colour over the bar could not be read.
    const QWidget* outer = window();
    const bool roomOutside = outer != this && isVisible() && mapTo(outer, QPointF(0, top)).y() >= 0;
    if (top < 0 && !roomOutside) top = std::min(anchor.y() + style.margin, qMax(0.0, height() - h));
    layout.box = QRectF(left, top, w, h);
    return layout;
}

void ChartView::paintTooltip(QPainter& p, const TooltipLayout& layout) const {
    const ChartTooltipStyle& style = frame().tooltip;
    const QRectF& box = layout.box;
    if (style.background.alpha() > 0) {
        p.setPen(Qt::NoPen);
        p.setBrush(style.background);
        p.drawRoundedRect(box, 4, 4);
    }
    double y = box.top() + style.padding;
    for (qsizetype i = 0; i < layout.tip.items.size(); ++i) {
        const ChartTooltipItem& item = layout.tip.items[i];
        QFont font = labelFont(this->font(), item.fontSize);
        font.setBold(item.bold);
        p.setFont(font);
        p.setPen(item.color.isValid() ? item.color : style.text);
        p.drawText(QRectF(box.left() + style.padding, y, layout.textWidth, layout.lineHeights[i]),
                   Qt::AlignHCenter | Qt::TextWordWrap, item.text);
        y += layout.lineHeights[i];
    }
}

void ChartView::placeTooltipLayer() {
    const auto layout = isVisible() ? tooltipLayout() : std::nullopt;
    if (!layout || layout->box.top() >= 0) {
        if (_tooltipLayer) _tooltipLayer->hide();
        return;
    }
    if (!_tooltipLayer || _tooltipLayer->parentWidget() != window()) {
        delete _tooltipLayer;
        _tooltipLayer = new TooltipLayer(window(), [this](QPainter& p, QPointF origin) {
            if (const auto shown = tooltipLayout()) {
                p.translate(-origin);
                paintTooltip(p, *shown);
            }
        });
    }
    const QRect area = layout->box.toAlignedRect();
    static_cast<TooltipLayer*>(_tooltipLayer.data())->setOrigin(area.topLeft());
    _tooltipLayer->setGeometry(QRect(mapTo(window(), area.topLeft()), area.size()));
    _tooltipLayer->raise();
    _tooltipLayer->show();
    _tooltipLayer->update();
}

void ChartView::touchAt(ChartTouchEvent event, QPointF point) {
    ChartTouch touch = event == ChartTouchEvent::Exit ? ChartTouch{} : hitTest(point);
    const bool changed =
        touch.group != _touched.group || touch.rod != _touched.rod || touch.spots != _touched.spots;
    _touched = std::move(touch);
    if (changed) {
        update();
        placeTooltipLayer();
    }
    if (_onTouch) _onTouch(event, _touched);
}

void ChartView::mouseMoveEvent(QMouseEvent* event) {
    touchAt(ChartTouchEvent::Hover, event->position());
}

void ChartView::mousePressEvent(QMouseEvent* event) {
    touchAt(ChartTouchEvent::Press, event->position());
}

void ChartView::mouseReleaseEvent(QMouseEvent* event) {
    touchAt(ChartTouchEvent::Release, event->position());
}

void ChartView::leaveEvent(QEvent*) { touchAt(ChartTouchEvent::Exit, {}); }

void ChartView::hideEvent(QHideEvent*) {
    if (_tooltipLayer) _tooltipLayer->hide();
}

void ChartView::wheelEvent(QWheelEvent* event) {
    // The page scrolls the chart away from the tooltip laid over the window.
    if (_tooltipLayer && _tooltipLayer->isVisible()) touchAt(ChartTouchEvent::Exit, {});
    event->ignore();
}

BarChartView::BarChartView(BarChartData data, QWidget* parent) : ChartView(parent) {
    setData(std::move(data));
}

void BarChartView::setData(BarChartData data) {
    _data = std::move(data);
    // Group i sits at index i along x, whatever x the group carries.
    _data.minX = -0.5;
    _data.maxX = double(_data.groups.size()) - 0.5;
    _widest = 0;
    double low = 0;
    double high = 0;
    for (int g = 0; g < _data.groups.size(); ++g) {
        _widest = std::max(_widest, groupWidth(g));
        for (const auto& rod : _data.groups[g].rods) {
            low = std::min({low, rod.fromY, rod.toY});
            high = std::max({high, rod.fromY, rod.toY});
        }
    }
    if (_data.autoRange) {
        _data.minY = low;
        _data.maxY = high > low ? high : low + 1;
    }
    dataChanged();
}

double BarChartView::groupWidth(int group) const {
    const BarChartGroupData& g = _data.groups[group];
    double total = 0;
    for (const auto& r : g.rods) total += r.width;
    return total + g.barsSpace * double(std::max<qsizetype>(0, g.rods.size() - 1));
}

double BarChartView::groupStep(const QRectF& plot) const {
    const qsizetype n = _data.groups.size();
    if (n == 0) return 0;
    switch (_data.alignment) {
        case BarAlignment::Slots:
            return plot.width() / double(n);
        case BarAlignment::Center:
            return std::min(_widest + _data.groupsSpace, plot.width() / double(n));
        case BarAlignment::SpaceBetween:
            return n > 1 ? std::max(0.0, plot.width() - _widest) / double(n - 1) : 0;
    }
    return 0;
}

double BarChartView::groupCenter(int group, const QRectF& plot) const {
    const qsizetype n = _data.groups.size();
    const double step = groupStep(plot);
    switch (_data.alignment) {
        case BarAlignment::Slots:
            return xToPixel(group, plot);
        case BarAlignment::Center:
            return plot.center().x() + (group - double(n - 1) / 2) * step;
        case BarAlignment::SpaceBetween:
            if (n == 1) return plot.center().x();
            return plot.left() + _widest / 2 + group * step;
    }
    return plot.center().x();
}

double BarChartView::bottomLabelX(double value, const QRectF& plot) const {
    return groupCenter(int(std::lround(value)), plot);
}

QRectF BarChartView::rodRect(int group, int rod, const QRectF& plot) const {
    if (group < 0 || group >= _data.groups.size()) return {};
    const BarChartGroupData& g = _data.groups[group];
    if (rod < 0 || rod >= g.rods.size()) return {};
    double x = groupCenter(group, plot) - groupWidth(group) / 2;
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
            const BarChartRodData& rod = rods[r];
            const QRectF rect = rodRect(g, r, plot);
            if (rect.height() <= 0 || rect.width() <= 0 || rect.right() < exposed.left() ||
                rect.left() > exposed.right()) {
                continue;
            }
            const double radius = std::min({rod.radius, rect.width() / 2, rect.height() / 2});
            if (radius <= 0) {
                // Square rods (thousands in a night of minutes) are filled on whole pixels,
                // which the raster engine does without antialiasing work.
                if (rod.color.isValid() && rod.color.alpha() > 0) {
                    p.fillRect(pixelRect(rect.left(), rect.top(), rect.width(), rect.height()),
                               rod.color);
                }
                for (const auto& item : rod.stackItems) {
                    const double y1 = yToPixel(item.fromY, plot);
                    const double y2 = yToPixel(item.toY, plot);
                    p.fillRect(
                        pixelRect(rect.left(), std::min(y1, y2), rect.width(), std::abs(y1 - y2)),
                        item.color);
                }
                continue;
            }
            QPainterPath shape;
            shape.addRoundedRect(rect, radius, radius);
            if (rod.squareBottom) {
                QPainterPath bottom;
                bottom.addRect(rect.adjusted(0, rect.height() / 2, 0, 0));
                shape = shape.united(bottom);
            }
            if (rod.color.isValid()) {
                p.setBrush(rod.color);
                p.drawPath(shape);
            }
            if (rod.stackItems.isEmpty()) continue;
            p.save();
            p.setClipPath(shape, Qt::IntersectClip);
            for (const auto& item : rod.stackItems) {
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
    const qsizetype n = _data.groups.size();
    if (n == 0) return {};
    const double extra = _data.touchExtraThreshold;
    const auto hits = [&](int g) -> std::optional<ChartTouch> {
        for (int r = 0; r < _data.groups[g].rods.size(); ++r) {
            const QRectF rect = rodRect(g, r, plot);
            // A bar of zero height can still be touched along its width.
            const QRectF target = rect.adjusted(-extra, -extra, extra, extra);
            if (target.contains(point)) return ChartTouch{g, r, {}};
        }
        return std::nullopt;
    };
    // Centres grow evenly with the index: look only near the pointer's own group.
    const double step = groupStep(plot);
    int nearest = 0;
    if (step > 0) {
        nearest = int(std::clamp<double>(std::round((point.x() - groupCenter(0, plot)) / step), 0,
                                         double(n - 1)));
    }
    const int reach = step > 0 ? int(std::ceil((_widest / 2 + extra) / step)) + 1 : int(n);
    for (int d = 0; d <= reach; ++d) {
        for (int g : {nearest - d, nearest + d}) {
            if (g < 0 || g >= n || (d == 0 && g != nearest)) continue;
            if (auto touch = hits(g)) return *touch;
            if (d == 0) break;
        }
    }
    return {};
}

std::optional<ChartTooltip> BarChartView::tooltipFor(const ChartTouch& touch) const {
    if (touch.group < 0) return std::nullopt;
    const QRectF rect = rodRect(touch.group, touch.rod);
    ChartTooltip tip{{}, QPointF(rect.center().x(), rect.top())};
    if (_data.tooltipItem) {
        const auto item = _data.tooltipItem(touch.group, touch.rod);
        if (!item) return std::nullopt;
        tip.items.append(*item);
    } else if (_data.tooltipText) {
        for (const QString& line : _data.tooltipText(touch.group, touch.rod))
            tip.items.append({line, {}, 12, true});
    } else {
        return std::nullopt;
    }
    return tip;
}

LineChartView::LineChartView(LineChartData data, QWidget* parent) : ChartView(parent) {
    setData(std::move(data));
}

void LineChartView::setData(LineChartData data) {
    _data = std::move(data);
    if (!_transition || _shown.lines.isEmpty()) {
        _shown = _data;
        dataChanged();
        return;
    }
    // From wherever the spots are drawn now, a transition under way included.
    _from.clear();
    for (const LineChartBarData& line : _shown.lines) _from.append(line.spots);
    _transition->stop();
    _shown = _data;
    showTransitionAt(0);
    _transition->start();
}

void LineChartView::setTransitionDuration(int ms) {
    if (ms <= 0) {
        delete _transition;
        _transition = nullptr;
        _shown = _data;
        dataChanged();
        return;
    }
    if (!_transition) {
        _transition = new QVariantAnimation(this);
        _transition->setStartValue(0.0);
        _transition->setEndValue(1.0);
        _transition->setEasingCurve(QEasingCurve::Linear);
        connect(_transition, &QVariantAnimation::valueChanged, this,
                [this](const QVariant& value) { showTransitionAt(value.toDouble()); });
    }
    _transition->setDuration(ms);
}

void LineChartView::showTransitionAt(double progress) {
    for (qsizetype l = 0; l < _shown.lines.size(); ++l) {
        const QList<QPointF>& target = _data.lines[l].spots;
        const QList<QPointF> start = _from.value(l);
        QList<QPointF>& spots = _shown.lines[l].spots;
        for (qsizetype i = 0; i < target.size(); ++i) {
            // A spot the old data lacked stands at its place from the start.
            const QPointF from = i < start.size() ? start[i] : target[i];
            spots[i] = from + (target[i] - from) * progress;
        }
    }
    dataChanged();
}

QPointF LineChartView::spotPoint(int line, int spot) const {
    const QRectF plot = plotRect();
    const QPointF s = _shown.lines.value(line).spots.value(spot);
    return {xToPixel(s.x(), plot), yToPixel(s.y(), plot)};
}

void LineChartView::paintData(QPainter& p, const QRectF& plot, const QRectF& exposed) const {
    for (const LineChartBarData& line : _shown.lines) {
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
        // The line as the pieces it is stroked in; one piece but for an opaque line, since a
        // translucent one would show where its pieces overlap.
        const bool inPieces = line.cap == Qt::RoundCap && line.color.alpha() == 255;
        QList<QPainterPath> pieces{QPainterPath(points[first])};
        for (qsizetype i = first + 1; i <= last; ++i) {
            // Pieces meet at the same spots whichever stretch is exposed.
            if (inPieces && (i - 1) % kStrokePieceSegments == 0 && i > first + 1)
                pieces.append(QPainterPath(points[i - 1]));
            QPainterPath& piece = pieces.last();
            if (!line.isCurved) {
                piece.lineTo(points[i]);
                continue;
            }
            piece.cubicTo(points[i - 1] + curveTangent(points, i - 1),
                          points[i] - curveTangent(points, i), points[i]);
        }
        if (line.gradientBelow || line.fillBelow) {
            // The pieces joined again: each starts where the one before ends.
            QPainterPath area = pieces.front();
            for (qsizetype k = 1; k < pieces.size(); ++k) area.connectPath(pieces[k]);
            area.lineTo(points[last].x(), plot.bottom());
            area.lineTo(points[first].x(), plot.bottom());
            area.closeSubpath();
            if (line.fillBelow) {
                p.fillPath(area, *line.fillBelow);
            } else {
                QLinearGradient gradient(0, plot.top(), 0, plot.bottom());
                QColor top = *line.gradientBelow;
                gradient.setColorAt(0, top);
                top.setAlpha(0);
                gradient.setColorAt(1, top);
                p.fillPath(area, gradient);
            }
        }
        QPen pen(line.color, line.width);
        pen.setCapStyle(line.cap);
        pen.setJoinStyle(Qt::RoundJoin);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        for (const QPainterPath& piece : std::as_const(pieces)) p.drawPath(piece);
        if (!line.showDots) continue;
        p.setPen(line.dotStrokeWidth > 0 ? QPen(line.dotStrokeColor, line.dotStrokeWidth)
                                         : QPen(Qt::NoPen));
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
    for (int l = 0; l < _shown.lines.size(); ++l) {
        int best = -1;
        double bestDistance = _shown.touchDistance;
        const auto& spots = _shown.lines[l].spots;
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

std::optional<ChartTooltip> LineChartView::tooltipFor(const ChartTouch& touch) const {
    if ((!_data.tooltipText && !_data.tooltipItem) || touch.spots.isEmpty()) return std::nullopt;
    ChartTooltip tip;
    double top = height();
    double x = 0;
    for (const auto& [line, spot] : touch.spots) {
        if (_data.tooltipItem) {
            if (auto item = _data.tooltipItem(line, spot)) tip.items.append(*item);
        } else {
            tip.items.append({_data.tooltipText(line, spot), {}, 12, true});
        }
        const QPointF at = spotPoint(line, spot);
        top = std::min(top, at.y());
        x = at.x();
    }
    tip.anchor = QPointF(x, top);
    return tip;
}

}  // namespace widgets
