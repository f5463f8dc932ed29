#include "client/features/subject/psy_report/psy_raw_signal_chart.h"

#include <QDateTime>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "widgets/charts/core/signal_chart_view.h"

namespace client::psy_report {

namespace {

QPen dashed(const QColor& color, double width, double dash, double gap) {
    QPen pen(color, width);
    // Qt counts dash patterns in pen widths.
    pen.setDashPattern({dash / width, gap / width});
    return pen;
}

QWidget* legendRow(const QString& name, const QColor& color, QWidget* parent) {
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(5);
    auto* square = new QLabel(row);
    square->setFixedSize(10, 10);
    square->setStyleSheet(QStringLiteral("background: %1;").arg(color.name()));
    auto* text = new QLabel(row);
    QFont small = text->font();
    small.setPointSizeF(9);
    text->setFont(small);
    text->setText(QFontMetrics(small).elidedText(name, Qt::ElideRight, 120));
    text->setToolTip(name);
    layout->addWidget(square);
    layout->addWidget(text, 1);
    return row;
}

}  // namespace

QString PsyRawSignalChart::timeLabel(double micros) {
    return QDateTime::fromMSecsSinceEpoch(qint64(micros / 1000))
        .toString(QStringLiteral("HH:mm:ss"));
}

QString PsyRawSignalChart::tooltipText(QPointF point) {
    return QDateTime::fromMSecsSinceEpoch(qint64(point.x() / 1000))
               .toString(QStringLiteral("MM-dd HH:mm:ss.zzz")) +
           QStringLiteral("：") + QString::number(point.y(), 'f', 3);
}

PsyRawSignalChart::PsyRawSignalChart(const BiosignalChartData& chart,
                                     const QList<models::MarkItemNodeData>& marks,
                                     widgets::ChartZoomController* zoom, QWidget* parent)
    : QWidget(parent) {
    setFixedHeight(kHeight);
    widgets::SignalChartData data;
    double minX = std::numeric_limits<double>::infinity();
    double maxX = -minX;
    double minY = minX;
    double maxY = -minX;
    for (qsizetype i = 0; i < chart.series.size(); ++i) {
        const QList<QPointF>& points = chart.series[i];
        const QColor color = i < chart.legends.size() ? chart.legends[i].second : QColor(Qt::green);
        data.series.append({points, color, 1});
        if (points.isEmpty()) continue;
        minX = std::min(minX, points.first().x());
        maxX = std::max(maxX, points.last().x());
        for (const QPointF& p : points) {
            minY = std::min(minY, p.y());
            maxY = std::max(maxY, p.y());
        }
    }
    if (std::isfinite(chart.average)) {
        minY = std::min(minY, chart.average);
        maxY = std::max(maxY, chart.average);
        data.average = widgets::ChartValueLine{
            chart.average, dashed(QColor(0x44, 0x8A, 0xFF), 2, 5, 5),
            QStringLiteral("平均值: ") + QString::number(chart.average, 'f', 3), 10, true};
    }
    if (!std::isfinite(minX)) {
        minX = 0;
        maxX = 1;
    }
    if (!std::isfinite(minY)) {
        minY = 0;
        maxY = 1;
    }
    if (maxY <= minY) maxY = minY + 1;
    const double pad = (maxY - minY) * 0.05;
    data.minX = minX;
    data.maxX = maxX > minX ? maxX : minX + 1;
    data.minY = minY - pad;
    data.maxY = maxY + pad;
    for (const models::MarkItemNodeData& mark : marks) {
        data.marks.append({double(mark.timestamp) * 1000, dashed(Qt::red, 2, 5, 10), mark.text, 8,
                           mark.text.contains(QStringLiteral("开始"))});
    }
    const double lowY = data.minY;
    const double highY = data.maxY;
    data.left = {.label =
                     [lowY, highY](double v) {
                         return v <= lowY || v >= highY ? QString() : QString::number(v, 'f', 2);
                     },
                 .reservedSize = 44,
                 .interval = 0};
    // Level times: turned ones would stand outside the block's 260 pixels.
    data.bottom = {.label = [](double v) { return timeLabel(v); },
                   .reservedSize = 26,
                   .interval = 0,
                   .labelOffset = 4};
    data.grid.vertical = false;
    data.border = {QColor(0, 0, 0, 40), QColor(0, 0, 0, 40), QColor(0, 0, 0, 40),
                   QColor(0, 0, 0, 40)};
    data.tooltip.background = QColor(0, 0, 0, 125);
    data.tooltip.maxWidth = 200;
    data.tooltipText = &PsyRawSignalChart::tooltipText;

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    auto* title = new QLabel(chart.title, this);
    title->setAlignment(Qt::AlignHCenter);
    column->addWidget(title);
    auto* row = new QHBoxLayout();
    _plot = new widgets::SignalChartView(std::move(data), zoom, this);
    row->addWidget(_plot, 1);
    row->addSpacing(10);
    auto* legend = new QWidget(this);
    legend->setFixedWidth(kLegendWidth);
    auto* legendColumn = new QVBoxLayout(legend);
    legendColumn->setSpacing(5);
    legendColumn->addStretch(1);
    for (const auto& [name, color] : chart.legends) {
        legendColumn->addWidget(legendRow(name, color, legend));
    }
    legendColumn->addStretch(1);
    row->addWidget(legend);
    column->addLayout(row, 1);
}

}  // namespace client::psy_report
