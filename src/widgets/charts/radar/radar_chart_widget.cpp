#include "widgets/charts/radar/radar_chart_widget.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace widgets {

namespace {

constexpr double kTitleInset = 28;

}  // namespace

QPointF toRectangularPoint(QPointF center, double radius, double degrees) {
    const double theta = degrees / 180 * M_PI;
    return {center.x() - std::sin(theta) * radius, center.y() - std::cos(theta) * radius};
}

QPen RadarPainter::cuttingLinePaint() const {
    return QPen(_dataSets.cuttingLineStyle.color, _dataSets.cuttingLineStyle.width);
}

QPen RadarPainter::equidistantLinePaint() const {
    return QPen(_dataSets.equidistantLineStyle.color, _dataSets.equidistantLineStyle.width);
}

void RadarPainter::paint(QPainter& canvas, QSizeF size) {
    const QPointF c(size.width() / 2, size.height() / 2);
    const double radius = std::min(size.width(), size.height()) / 2 - kTitleInset;
    const qsizetype n = _dataSets.axes.size();
    if (n < 2) return;
    const double step = 360.0 / double(n);
    canvas.save();
    canvas.setRenderHint(QPainter::Antialiasing);
    canvas.setBrush(Qt::NoBrush);
    canvas.setPen(cuttingLinePaint());
    for (qsizetype i = 0; i < n; ++i) canvas.drawLine(c, toRectangularPoint(c, radius, i * step));
    const int rings = _dataSets.equidistantLineStyle.count;
    canvas.setPen(equidistantLinePaint());
    for (int k = 1; k <= rings; ++k) {
        QPainterPath ring(toRectangularPoint(c, radius / rings * k, 0));
        for (qsizetype j = 1; j < n; ++j)
            ring.lineTo(toRectangularPoint(c, radius / rings * k, j * step));
        ring.closeSubpath();
        canvas.drawPath(ring);
    }
    for (PolygonDataSets& set : _dataSets.polygons) {
        QPainterPath outline;
        set.vertices.clear();
        for (qsizetype k = 0; k < n; ++k) {
            QPointF vertex = c;
            if (k < set.values.size()) {
                const Axis& axis = _dataSets.axes[k];
                const double r = axis.min >= axis.max
                                     ? radius
                                     : (set.values[k] - axis.min) / (axis.max - axis.min) * radius;
                vertex = toRectangularPoint(c, r, k * step);
            }
            set.vertices.append(vertex);
            if (k == 0) {
                outline.moveTo(vertex);
            } else {
                outline.lineTo(vertex);
            }
            canvas.setPen(Qt::NoPen);
            canvas.setBrush(set.color);
            canvas.drawEllipse(vertex, _dataSets.polygonStyle.pointRadius,
                               _dataSets.polygonStyle.pointRadius);
        }
        outline.closeSubpath();
        canvas.setBrush(Qt::NoBrush);
        canvas.setPen(QPen(set.color, _dataSets.polygonStyle.strokeWidth));
        canvas.drawPath(outline);
    }
    canvas.restore();
}

QPointF AxisTitleLayoutDelegate::getPositionForChild(QSizeF size, QSizeF title) const {
    const QPointF center(size.width() / 2, size.height() / 2);
    const double r = std::min(size.width(), size.height()) / 2 - _inset;
    const QPointF tip = toRectangularPoint(center, r, _count > 0 ? 360.0 / _count * _index : 0);
    const double w = title.width();
    const double h = title.height();
    if (_index == 0) return {tip.x() - w / 2, tip.y() - h};
    if (_count % 2 == 0 && _index == _count / 2) return {tip.x() - w / 2, tip.y() + 2};
    if (_index < _count / 2.0) return {tip.x() - w - 7, tip.y() - h / 2};
    return {tip.x() + 7, tip.y() - h / 2};
}

RadarChartWidget::RadarChartWidget(RadarDataSets dataSets, QWidget* parent)
    : QWidget(parent), _painter(dataSets) {
    QFont font = this->font();
    font.setPixelSize(qMax(1, qRound(dataSets.titleStyle.fontSize)));
    for (const Axis& axis : std::as_const(dataSets.axes)) {
        auto* title = new QLabel(axis.title, this);
        title->setTextFormat(Qt::PlainText);
        title->setFont(font);
        QPalette palette = title->palette();
        palette.setColor(QPalette::WindowText, dataSets.titleStyle.color);
        title->setPalette(palette);
        title->adjustSize();
        _titles.append(title);
    }
}

void RadarChartWidget::paintEvent(QPaintEvent*) {
    QPainter p(this);
    _painter.paint(p, size());
}

void RadarChartWidget::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeTitles();
}

void RadarChartWidget::placeTitles() {
    const int count = int(_titles.size());
    for (int i = 0; i < count; ++i) {
        QLabel* title = _titles[i];
        const QPointF at = AxisTitleLayoutDelegate(i, count, kTitleInset)
                               .getPositionForChild(size(), title->sizeHint());
        title->move(qRound(at.x()), qRound(at.y()));
    }
}

}  // namespace widgets
