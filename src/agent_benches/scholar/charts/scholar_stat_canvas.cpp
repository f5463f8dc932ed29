#include "agent_benches/scholar/charts/scholar_stat_canvas.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>
#include <algorithm>
#include <cmath>
#include <limits>

#include "framework/theme/app_theme.h"
#include "framework/theme/theme_tokens.h"

namespace agent_benches {

namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();

// Maps a value domain onto pixels; an empty domain maps everything to rangeMin.
struct LinearScale {
    double domainMin;
    double domainMax;
    double rangeMin;
    double rangeMax;

    double toPixels(double value) const {
        if (!(domainMax > domainMin)) return rangeMin;
        return rangeMin + (value - domainMin) / (domainMax - domainMin) * (rangeMax - rangeMin);
    }
};

QColor orFallback(const QColor& color, const QColor& fallback) {
    return color.isValid() ? color : fallback;
}

QString axisTitle(const ScholarChartAxis& axis) {
    return axis.unit ? axis.label + QStringLiteral("（") + *axis.unit + QStringLiteral("）")
                     : axis.label;
}

enum class TextAlign { left, right, centre };

// The whole canvas of one paint: its painter, chrome and plot rectangle.
class CanvasPaint {
public:
    CanvasPaint(QPainter& p, const ScholarCanvasPlot& plot, const ScholarCanvasChrome& chrome,
                QSizeF size)
        : _p(p),
          _plot(plot),
          _chrome(chrome),
          _size(size),
          _rect(ScholarStatCanvasPainter::plotRect(size)) {
        QFont font = _p.font();
        font.setPixelSize(std::max(1, int(std::lround(chrome.fontSize))));
        _p.setFont(font);
        _p.setRenderHint(QPainter::Antialiasing);
    }

    void paint() {
        std::visit([this](const auto& data) { paintData(data); }, _plot.data);
        const double width = std::max(0.0, _size.width() - 12);
        drawText(TextAlign::left, {6, 4}, _plot.yAxisLabel(), width);
        drawText(TextAlign::right, {_size.width() - 12, _size.height() - 6}, _plot.xAxisLabel(),
                 width);
    }

private:
    void line(QPointF a, QPointF b, const QColor& color, double width) {
        QPen pen(color, width);
        pen.setCapStyle(Qt::FlatCap);
        _p.setPen(pen);
        _p.drawLine(a, b);
    }
    void dot(QPointF centre, double radius, const QColor& color) {
        _p.setPen(Qt::NoPen);
        _p.setBrush(color);
        _p.drawEllipse(centre, radius, radius);
        _p.setBrush(Qt::NoBrush);
    }
    // A dot of the series colour over a slightly larger one of the surface colour.
    void marker(QPointF centre, double outer, const QColor& color) {
        dot(centre, outer, _chrome.surfaceColor);
        dot(centre, 4, color);
    }
    void drawText(TextAlign align, QPointF anchor, const QString& text,
                  std::optional<double> maxWidth = std::nullopt) {
        const QFontMetricsF metrics(_p.font());
        QString shown = text.section(u'\n', 0, 0);
        if (maxWidth) shown = metrics.elidedText(shown, Qt::ElideRight, std::max(0.0, *maxWidth));
        const double width = metrics.horizontalAdvance(shown);
        const double x = align == TextAlign::left    ? anchor.x()
                         : align == TextAlign::right ? anchor.x() - width
                                                     : anchor.x() - width / 2;
        _p.setPen(_chrome.textColor);
        _p.drawText(QPointF(x, anchor.y() - metrics.height() / 2 + metrics.ascent()), shown);
    }
    void drawBottomLabel(double x, const QString& text) {
        drawText(TextAlign::centre, {x, _rect.bottom() + 12}, text, 96);
    }
    void drawLeftLabel(double y, const QString& text) {
        drawText(TextAlign::right, {_rect.left() - 8, y}, text);
    }
    void drawWhisker(const QColor& color, double capWidth, double x, double yTop, double yBottom) {
        line({x, yBottom}, {x, yTop}, color, 1.5);
        line({x - capWidth / 2, yBottom}, {x + capWidth / 2, yBottom}, color, 1.5);
        line({x - capWidth / 2, yTop}, {x + capWidth / 2, yTop}, color, 1.5);
    }
    void paintHorizontalGrid(const LinearScale& y) {
        for (const double tick : scholarNiceTicks(y.domainMin, y.domainMax)) {
            const double py = y.toPixels(tick);
            if (py < _rect.top() || py > _rect.bottom()) continue;
            line({_rect.left(), py}, {_rect.right(), py}, _chrome.gridColor, 1);
            drawLeftLabel(py, scholarChartValueLabel(tick));
        }
    }
    void paintGridAndAxis(const LinearScale& y) {
        paintHorizontalGrid(y);
        line(_rect.bottomLeft(), _rect.bottomRight(), _chrome.axisColor, 1);
    }
    LinearScale vertical(double low, double high) const {
        return {low, high, _rect.bottom(), _rect.top()};
    }

    void paintData(const ScholarCanvasPlot::Boxes& boxes) {
        double lowest = kInfinity;
        double highest = -kInfinity;
        for (const ScholarBoxStats& box : boxes) {
            lowest = std::min({lowest, box.whiskerLow, box.whiskerHigh});
            highest = std::max({highest, box.whiskerLow, box.whiskerHigh});
            for (const double outlier : box.outliers) {
                lowest = std::min(lowest, outlier);
                highest = std::max(highest, outlier);
            }
        }
        if (boxes.isEmpty()) {
            lowest = 0;
            highest = 1;
        }
        const double pad = (highest - lowest) * 0.08;
        const LinearScale y = vertical(lowest - pad, highest + pad);
        paintGridAndAxis(y);
        const double slot = _rect.width() / double(std::max<qsizetype>(boxes.size(), 1));
        const double boxWidth = std::min(0.5 * slot, 40.0);
        const QList<ScholarChartSeries>& series = _plot.spec->series;
        for (qsizetype i = 0; i < boxes.size(); ++i) {
            const ScholarBoxStats& box = boxes[i];
            const QColor color = _plot.seriesColor(i);
            const double x = _rect.left() + (double(i) + 0.5) * slot;
            const double low = y.toPixels(box.whiskerLow);
            const double high = y.toPixels(box.whiskerHigh);
            const double q1 = y.toPixels(box.q1);
            const double q3 = y.toPixels(box.q3);
            line({x, low}, {x, q1}, color, 1.5);
            line({x, q3}, {x, high}, color, 1.5);
            line({x - 0.3 * boxWidth, low}, {x + 0.3 * boxWidth, low}, color, 1.5);
            line({x - 0.3 * boxWidth, high}, {x + 0.3 * boxWidth, high}, color, 1.5);
            const QRectF body(QPointF(x - boxWidth / 2, std::min(q1, q3)),
                              QPointF(x + boxWidth / 2, std::max(q1, q3)));
            QColor fill = color;
            fill.setAlphaF(0.25);
            _p.fillRect(body, fill);
            _p.setPen(QPen(color, 1.5));
            _p.drawRect(body);
            const double median = y.toPixels(box.median);
            line({body.left(), median}, {body.right(), median}, color, 2);
            for (const double outlier : box.outliers) marker({x, y.toPixels(outlier)}, 5, color);
            if (i < series.size()) drawBottomLabel(x, series[i].name);
        }
    }

    void paintData(const ScholarCanvasPlot::Forest& rows) {
        const double labelWidth = std::min(0.4 * _rect.width(), 132.0);
        double lo = 0;
        double hi = 0;
        for (const ScholarForestRow& row : rows) {
            lo = std::min(lo, row.low);
            hi = std::max(hi, row.high);
        }
        const double pad = std::abs(hi - lo) * 0.1 + 0.001;
        const LinearScale x{lo - pad, hi + pad, _rect.left() + labelWidth, _rect.right()};
        const double zero = x.toPixels(0);
        line({zero, _rect.top()}, {zero, _rect.bottom()}, _chrome.axisColor, 1);
        const double rowHeight = _rect.height() / double(std::max<qsizetype>(rows.size(), 1));
        for (qsizetype i = 0; i < rows.size(); ++i) {
            const ScholarForestRow& row = rows[i];
            const QColor color = _plot.seriesColor(i);
            const double y = _rect.top() + (double(i) + 0.5) * rowHeight;
            const double low = x.toPixels(row.low);
            const double high = x.toPixels(row.high);
            line({low, y}, {high, y}, color, 2);
            line({low, y - 5}, {low, y + 5}, color, 2);
            line({high, y - 5}, {high, y + 5}, color, 2);
            const double mean = x.toPixels(row.mean);
            marker({mean, y}, 6, color);
            drawText(TextAlign::right, {_rect.left(), y}, row.label, labelWidth - 12);
            drawText(TextAlign::centre, {mean, y - rowHeight / 2 - 2},
                     scholarChartValueLabel(row.mean));
        }
        line({_rect.left() + labelWidth, _rect.bottom()}, _rect.bottomRight(), _chrome.axisColor,
             1);
        for (const double tick : scholarNiceTicks(x.domainMin, x.domainMax)) {
            const double px = x.toPixels(tick);
            line({px, _rect.bottom()}, {px, _rect.bottom() + 4}, _chrome.axisColor, 1);
            drawText(TextAlign::centre, {px, _rect.bottom() + 6}, scholarChartValueLabel(tick));
        }
    }

    void paintData(const ScholarChartLinePlot& plot) {
        double minX = kInfinity;
        double maxX = -kInfinity;
        for (const ScholarCanvasPointSeries& series : plot.series) {
            for (const ScholarCanvasPoint& point : series.points) {
                minX = std::min(minX, point.dx);
                maxX = std::max(maxX, point.dx);
            }
        }
        if (minX == kInfinity) {
            minX = 0;
            maxX = 1;
        }
        if (!(maxX > minX)) maxX = minX + 1;
        const LinearScale x{minX, maxX, _rect.left(), _rect.right()};
        const double span = std::abs(plot.maxY - plot.minY);
        const LinearScale y = vertical(plot.minY - 0.05 * span, plot.maxY + 0.05 * span);
        paintHorizontalGrid(y);
        for (qsizetype j = 0; j < plot.series.size(); ++j) {
            const QColor color = _plot.seriesColor(j);
            const QList<ScholarCanvasPoint>& points = plot.series[j].points;
            QPainterPath path;
            for (qsizetype k = 0; k < points.size(); ++k) {
                const QPointF at(x.toPixels(points[k].dx), y.toPixels(points[k].dy));
                if (k == 0) {
                    path.moveTo(at);
                } else {
                    path.lineTo(at);
                }
            }
            QPen pen(color, 2);
            pen.setCapStyle(Qt::RoundCap);
            pen.setJoinStyle(Qt::RoundJoin);
            _p.setPen(pen);
            _p.drawPath(path);
            for (const ScholarCanvasPoint& point : points) {
                const double px = x.toPixels(point.dx);
                marker({px, y.toPixels(point.dy)}, 6, color);
                if (point.whisker && *point.whisker > 0) {
                    drawWhisker(color, 8, px, y.toPixels(point.dy + *point.whisker),
                                y.toPixels(point.dy - *point.whisker));
                }
            }
        }
        for (const double tick : scholarNiceTicks(y.domainMin, y.domainMax))
            drawLeftLabel(y.toPixels(tick), scholarChartValueLabel(tick));
        if (plot.numericX) {
            for (const double tick : scholarNiceTicks(x.domainMin, x.domainMax))
                drawBottomLabel(x.toPixels(tick), scholarChartValueLabel(tick));
        } else {
            for (qsizetype i = 0; i < plot.categories.size(); ++i)
                drawBottomLabel(x.toPixels(double(i)), plot.categories[i]);
        }
    }

    void paintData(const ScholarChartBarPlot& plot) {
        const double slot = _rect.width() / double(std::max<qsizetype>(plot.categories.size(), 1));
        const qsizetype n = plot.values.size();
        const double barWidth = std::min(slot / double(std::max<qsizetype>(n, 1)) * 0.7, 24.0);
        double top = 0;
        for (qsizetype j = 0; j < n; ++j) {
            for (qsizetype i = 0; i < plot.values[j].size(); ++i) {
                if (!plot.values[j][i]) continue;
                top = std::max(top, *plot.values[j][i] + plot.whiskers[j].value(i).value_or(0));
            }
        }
        top = top > 0 ? top * 1.08 : 1;
        const LinearScale y = vertical(0, top);
        paintGridAndAxis(y);
        const double capWidth = std::max(0.6 * barWidth, 8.0);
        const double offset = (slot - (double(n) * barWidth + double(n - 1) * 2)) / 2;
        for (qsizetype i = 0; i < plot.categories.size(); ++i) {
            for (qsizetype j = 0; j < n; ++j) {
                const std::optional<double> value = plot.values[j].value(i);
                if (!value) continue;
                const double left =
                    _rect.left() + double(i) * slot + offset + double(j) * (barWidth + 2);
                const double py = y.toPixels(*value);
                const double height = std::max(_rect.bottom() - py, 0.0);
                QPainterPath bar;
                bar.addRoundedRect(QRectF(left, py, barWidth, height + 4), 4, 4);
                QPainterPath visible;
                visible.addRect(QRectF(left, py, barWidth, height));
                _p.setPen(Qt::NoPen);
                _p.setBrush(_plot.seriesColor(j));
                _p.drawPath(bar.intersected(visible));
                _p.setBrush(Qt::NoBrush);
                const double whisker = plot.whiskers[j].value(i).value_or(0);
                if (whisker > 0) {
                    drawWhisker(_plot.seriesColor(j), capWidth, left + barWidth / 2,
                                y.toPixels(*value + whisker), y.toPixels(*value - whisker));
                }
            }
            drawBottomLabel(_rect.left() + double(i) * slot + slot / 2, plot.categories[i]);
        }
    }

    QPainter& _p;
    const ScholarCanvasPlot& _plot;
    const ScholarCanvasChrome& _chrome;
    QSizeF _size;
    QRectF _rect;
};

}  // namespace

QList<QColor> ScholarChartPalette::resolved(const std::optional<QString>& name) {
    static const QList<QColor> primary = {QColor(0x2A78D6), QColor(0xEB6834), QColor(0x1BAF7A),
                                          QColor(0xEDA100), QColor(0xE87BA4), QColor(0x008300),
                                          QColor(0x4A3AA7), QColor(0xE34948)};
    if (name == QLatin1String("neutral")) return {QColor(0x2A78D6)};
    if (name == QLatin1String("contrast"))
        return {QColor(0x2A78D6), QColor(0xEB6834), QColor(0x1BAF7A)};
    if (name == QLatin1String("semantic"))
        return {QColor(0x008300), QColor(0xC98500), QColor(0x2A78D6), QColor(0xE34948)};
    return primary;
}

QColor ScholarChartPalette::series(const QList<QColor>& palette, qsizetype i) {
    if (palette.isEmpty()) return {};
    return palette[std::clamp<qsizetype>(i, 0, palette.size() - 1)];
}

QColor ScholarCanvasPlot::seriesColor(qsizetype i) const {
    return ScholarChartPalette::series(palette, i);
}

QString ScholarCanvasPlot::xAxisLabel() const { return spec ? axisTitle(spec->xAxis) : QString(); }

QString ScholarCanvasPlot::yAxisLabel() const { return spec ? axisTitle(spec->yAxis) : QString(); }

ScholarCanvasChrome ScholarCanvasChrome::fromTheme(const framework::ThemeTokens& tokens,
                                                   double fontSize) {
    const framework::ColorScheme& s = tokens.scheme;
    return {orFallback(s.outlineVariant, s.onBackground), orFallback(s.outline, s.onBackground),
            orFallback(s.onSurfaceVariant, s.onSurface), s.surface, fontSize};
}

ScholarStatCanvasPainter::ScholarStatCanvasPainter(std::shared_ptr<const ScholarCanvasPlot> plot,
                                                   ScholarCanvasChrome chrome)
    : _plot(std::move(plot)), _chrome(std::move(chrome)) {}

QRectF ScholarStatCanvasPainter::plotRect(const QSizeF& size) {
    return {52, 10, std::max(size.width() - 66, 1.0), std::max(size.height() - 42, 1.0)};
}

void ScholarStatCanvasPainter::paint(QPainter& painter, const QSizeF& size) const {
    if (!_plot || !_plot->spec) return;
    CanvasPaint(painter, *_plot, _chrome, size).paint();
}

bool ScholarStatCanvasPainter::shouldRepaint(const ScholarStatCanvasPainter& old) const {
    const auto* oldSpec = old._plot ? old._plot->spec.get() : nullptr;
    const auto* newSpec = _plot ? _plot->spec.get() : nullptr;
    return oldSpec != newSpec || old._chrome.fontSize != _chrome.fontSize;
}

ScholarStatCanvasView::ScholarStatCanvasView(QWidget* parent) : QWidget(parent) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void ScholarStatCanvasView::setPlot(std::shared_ptr<const ScholarCanvasPlot> plot) {
    const double fontSize = plot ? plot->fontSize : 12;
    ScholarStatCanvasPainter next(
        std::move(plot), ScholarCanvasChrome::fromTheme(framework::AppTheme::tokens(), fontSize));
    const bool repaint = !_painter || next.shouldRepaint(*_painter);
    _painter = std::move(next);
    // An expose paints the new painter, as it did before the picture was kept.
    _picture = QImage();
    if (repaint) update();
}

const std::shared_ptr<const ScholarCanvasPlot>& ScholarStatCanvasView::plot() const {
    static const std::shared_ptr<const ScholarCanvasPlot> none;
    return _painter ? _painter->plot() : none;
}

void ScholarStatCanvasView::paintEvent(QPaintEvent*) {
    if (!_painter) return;
    const qreal ratio = devicePixelRatioF();
    const QSize pixels(qCeil(width() * ratio), qCeil(height() * ratio));
    if (_picture.size() != pixels || _picture.devicePixelRatio() != ratio) {
        _picture = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
        _picture.setDevicePixelRatio(ratio);
        _picture.fill(Qt::transparent);
        QPainter layer(&_picture);
        layer.setFont(font());  // what a painter on the widget starts with
        _painter->paint(layer, QSizeF(size()));
    }
    QPainter(this).drawImage(0, 0, _picture);
}

}  // namespace agent_benches
