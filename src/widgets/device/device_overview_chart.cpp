#include "widgets/device/device_overview_chart.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

#include "widgets/charts/core/chart_view.h"

namespace widgets {

namespace {

constexpr double kOverviewLeft = 40;

QFont overviewFont(const QFont& base, int size) {
    QFont f = base;
    f.setPixelSize(size);
    return f;
}

}  // namespace

void ChartSelectionHub::select(int row, QPointF point) {
    if (row == _row && point == _point) return;
    _row = row;
    _point = point;
    Q_EMIT selected(row);
}

DeviceOverviewChart::DeviceOverviewChart(std::shared_ptr<const DeviceOverviewData> data, int chart,
                                         ChartSelectionHub* hub, QWidget* parent)
    : QWidget(parent), _data(std::move(data)), _chart(chart), _hub(hub) {
    setMouseTracking(true);
    setFixedHeight(series().height);
    if (series().sleep) {
        _minY = 0;
        _maxY = 3;
        _interval = 1;
    } else {
        double low = std::numeric_limits<double>::infinity();
        double high = -low;
        for (double v : series().variables.front().values) {
            if (std::isnan(v)) continue;
            low = std::min(low, v);
            high = std::max(high, v);
        }
        if (!std::isfinite(low)) low = high = 0;
        if (high <= low) high = low + 1;
        _interval = ChartView::niceInterval(low, high, 10);
        _minY = std::floor(low / _interval) * _interval;
        _maxY = std::ceil(high / _interval) * _interval;
    }
    connect(_hub, &ChartSelectionHub::selected, this, [this] { update(); });
}

QRectF DeviceOverviewChart::plotRect() const {
    // Half a label's height above and below, so that the highest and lowest labels show whole.
    return QRectF(kOverviewLeft, 6, qMax(0.0, width() - kOverviewLeft), qMax(0, height() - 12));
}

double DeviceOverviewChart::rowX(int row) const {
    const QRectF plot = plotRect();
    const qsizetype n = _data->times.size();
    return plot.left() + (row + 0.5) * plot.width() / double(qMax<qsizetype>(1, n));
}

int DeviceOverviewChart::rowAt(double x) const {
    const QRectF plot = plotRect();
    const qsizetype n = _data->times.size();
    if (n == 0 || plot.width() <= 0) return -1;
    const double at = (x - plot.left()) / plot.width() * double(n);
    return int(std::clamp<double>(std::floor(at), 0, double(n - 1)));
}

double DeviceOverviewChart::yToPixel(double y) const {
    const QRectF plot = plotRect();
    return plot.bottom() - (y - _minY) / (_maxY - _minY) * plot.height();
}

void DeviceOverviewChart::paintStatic(QPainter& p) const {
    const QRectF plot = plotRect();
    p.setPen(QPen(QColor(0xE8, 0xE8, 0xE8), 1));
    p.setFont(overviewFont(font(), 10));
    int index = 0;
    for (double v = _minY; v <= _maxY + _interval * 1e-9; v += _interval, ++index) {
        const double y = yToPixel(v);
        if (index > 0) {
            p.setPen(QPen(QColor(0xE8, 0xE8, 0xE8), 1));
            p.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
        }
        p.setPen(QColor(0x80, 0x80, 0x80));
        p.drawText(QRectF(0, y - 6, kOverviewLeft - 4, 12), Qt::AlignRight | Qt::AlignVCenter,
                   ChartView::valueText(v));
    }
    const OverviewSeries& s = series();
    const QVector<double>& values = s.variables.front().values;
    const qsizetype n = values.size();
    if (n == 0 || plot.width() <= 0) return;
    p.save();
    p.setClipRect(plot);
    p.setPen(Qt::NoPen);
    const QColor barColor(0x43, 0x8A, 0xFF);
    const double columns = std::floor(plot.width());
    if (double(n) <= columns) {
        // Every row has pixels of its own.
        for (qsizetype i = 0; i < n; ++i) {
            const double v = values[i];
            if (std::isnan(v)) continue;
            const double x = rowX(int(i));
            const double w = s.barWidth;
            if (s.sleep) {
                const double low = s.variables[1].values[i];
                const double top = yToPixel(v);
                QPainterPath shape;
                shape.addRoundedRect(QRectF(x - w / 2, top, w, yToPixel(low) - top), 2, 2);
                p.fillPath(shape, sleepStageColor(v));
            } else {
                const double top = yToPixel(v);
                p.fillRect(QRectF(x - w / 2, top, w, yToPixel(_minY) - top), barColor);
            }
        }
    } else {
        // Several rows per pixel column: one pass draws each column's envelope.
        qsizetype i = 0;
        for (int c = 0; c < int(columns); ++c) {
            const qsizetype end = qsizetype(std::ceil(double(n) * (c + 1) / columns));
            double high = -std::numeric_limits<double>::infinity();
            unsigned stages = 0;
            for (; i < end && i < n; ++i) {
                const double v = values[i];
                if (std::isnan(v)) continue;
                high = std::max(high, v);
                if (s.sleep) stages |= 1u << std::clamp(int(v) + 1, 0, 15);
            }
            const double x = plot.left() + c;
            if (s.sleep) {
                for (int code = -1; code < 15; ++code) {
                    if (!(stages & (1u << (code + 1)))) continue;
                    const double top = yToPixel(code);
                    p.fillRect(QRectF(x, top, 1, yToPixel(code - 1) - top), sleepStageColor(code));
                }
            } else if (std::isfinite(high)) {
                const double top = yToPixel(high);
                p.fillRect(QRectF(x, top, 1, yToPixel(_minY) - top), barColor);
            }
        }
    }
    p.restore();
}

std::optional<QPointF> DeviceOverviewChart::anchorOf(int row) const {
    if (row < 0 || row >= _data->times.size()) return std::nullopt;
    const double v = series().variables.front().values.value(row);
    return QPointF(rowX(row), std::isnan(v) ? v : yToPixel(v));
}

QString DeviceOverviewChart::tooltipText() const {
    const int row = _hub->row();
    const auto anchor = anchorOf(row);
    if (!anchor) return {};
    const auto text = series().sleep ? sleepTooltipText(series(), _data->times, row, *anchor)
                                     : simpleTooltipText(series(), _data->times, row);
    return text.value_or(QString());
}

void DeviceOverviewChart::paintEvent(QPaintEvent*) {
    const qreal dpr = devicePixelRatioF();
    if (_static.size() != size() * dpr) {
        _static = QPixmap(size() * dpr);
        _static.setDevicePixelRatio(dpr);
        _static.fill(Qt::transparent);
        QPainter layer(&_static);
        paintStatic(layer);
    }
    QPainter p(this);
    p.drawPixmap(0, 0, _static);
    const int row = _hub->row();
    const auto anchor = anchorOf(row);
    if (!anchor) return;
    const QRectF plot = plotRect();
    QPen dashed(QColor(0xBF, 0xBF, 0xBF), 1);
    dashed.setDashPattern({4, 2});
    p.setPen(dashed);
    p.drawLine(QPointF(anchor->x(), plot.top()), QPointF(anchor->x(), plot.bottom()));
    if (!std::isnan(anchor->y()))
        p.drawLine(QPointF(plot.left(), anchor->y()), QPointF(plot.right(), anchor->y()));
    const QString text = tooltipText();
    if (text.isEmpty()) return;
    p.setFont(overviewFont(font(), 12));
    const QSizeF textSize = p.fontMetrics().size(0, text);
    const QPointF at(anchor->x(), std::isnan(anchor->y())
                                      ? std::clamp(_hub->point().y(), 0.0, double(height()))
                                      : anchor->y());
    QRectF box = overviewTooltipBox(at, textSize, _tooltipLimit);
    // A short chart keeps the box inside itself rather than cutting it off at its top.
    if (box.top() < 0) box.moveTop(std::min(0.0, height() - box.height()));
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    p.drawRoundedRect(box, 5, 5);
    p.setPen(Qt::white);
    p.drawText(QRectF(box.topLeft() + QPointF(5, 5), textSize), Qt::AlignLeft | Qt::AlignTop, text);
}

void DeviceOverviewChart::mouseMoveEvent(QMouseEvent* event) {
    _hub->select(rowAt(event->position().x()), event->position());
}

void DeviceOverviewChart::mousePressEvent(QMouseEvent* event) {
    _hub->select(rowAt(event->position().x()), event->position());
}

void DeviceOverviewChart::leaveEvent(QEvent*) { _hub->select(-1); }

}  // namespace widgets
