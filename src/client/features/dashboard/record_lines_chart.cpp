#include "client/features/dashboard/record_lines_chart.h"

#include <algorithm>
#include <cmath>

namespace client {

namespace {

constexpr int kLastX = 6;
constexpr int kLabelStep = 5;
const QColor kMainColor(0x43, 0x8A, 0xFF);
const QColor kRecordColor(0x7B, 0xB6, 0x62);

QColor withOpacity(QColor color, double opacity) {
    color.setAlphaF(static_cast<float>(opacity));
    return color;
}

widgets::LineChartBarData line(const QList<models::CountLineItem>& items, const QColor& color,
                               Qt::PenCapStyle cap, bool dots) {
    widgets::LineChartBarData bar;
    for (const models::CountLineItem& item : items)
        bar.spots.append(QPointF(item.index, item.count));
    bar.color = withOpacity(color, 0.6);
    bar.width = 4;
    bar.cap = cap;
    bar.isCurved = true;
    bar.showDots = dots;
    return bar;
}

}  // namespace

RecordLinesChart::RecordLinesChart(QList<models::CountLineItem> first,
                                   QList<models::CountLineItem> second, QString firstName,
                                   QString secondName, QWidget* parent)
    : widgets::LineChartView({}, parent),
      _firstItems(std::move(first)),
      _firstName(std::move(firstName)),
      _secondName(std::move(secondName)) {
    setData(chartData(second));
    setTransitionDuration(250);
}

widgets::LineChartData RecordLinesChart::chartData(
    const QList<models::CountLineItem>& second) const {
    widgets::LineChartData chart;
    chart.minX = 0;
    chart.maxX = kLastX;
    chart.minY = 0;
    chart.maxY = maxY(_firstItems, second) + kLabelStep;
    chart.lines = {line(_firstItems, kMainColor, Qt::RoundCap, false),
                   line(second, kRecordColor, Qt::SquareCap, true)};
    chart.left.label = [](double y) { return leftTitle(y); };
    chart.left.reservedSize = 40;
    chart.left.interval = 1;
    chart.left.color = Qt::gray;
    chart.bottom.label = [this](double x) { return bottomTitle(static_cast<int>(std::trunc(x))); };
    chart.bottom.reservedSize = 32;
    chart.bottom.interval = 1;
    chart.bottom.labelOffset = 10;
    chart.bottom.color = Qt::gray;
    chart.grid.vertical = false;
    chart.rightInset = 20;  // the last date label stands whole
    chart.border.left = withOpacity(kMainColor, 0.1);
    chart.border.bottom = withOpacity(kMainColor, 0.1);
    chart.tooltip.background = QColor(0x60, 0x7D, 0x8B, 204);
    chart.tooltipItem = [this](int line, int spot) -> std::optional<widgets::ChartTooltipItem> {
        return widgets::ChartTooltipItem{
            tooltipLine(line, data().lines.value(line).spots.value(spot).y()), Qt::white, 14, true};
    };
    return chart;
}

int RecordLinesChart::maxY(const QList<models::CountLineItem>& first,
                           const QList<models::CountLineItem>& second) {
    int max = 0;
    for (const auto* items : {&first, &second}) {
        for (const models::CountLineItem& item : *items) max = std::max(max, item.count);
    }
    return max;
}

QString RecordLinesChart::bottomTitle(int n) const {
    return n >= 0 && n < _firstItems.size() ? _firstItems[n].date : QString();
}

QString RecordLinesChart::leftTitle(double y) {
    const int n = static_cast<int>(std::trunc(y));
    return n % kLabelStep == 0 ? QString::number(n) : QString();
}

QString RecordLinesChart::tooltipLine(int line, double y) const {
    return (line == 0 ? _firstName : _secondName) + QStringLiteral(": ") +
           QString::number(static_cast<int>(std::trunc(y)));
}

QStringList RecordLinesChart::leftLabels() const {
    QStringList labels;
    for (int n = 0; n <= static_cast<int>(data().maxY); ++n) {
        if (QString label = leftTitle(n); !label.isEmpty()) labels << label;
    }
    return labels;
}

QStringList RecordLinesChart::bottomLabels() const {
    QStringList labels;
    for (int n = 0; n <= kLastX; ++n) labels << bottomTitle(n);
    return labels;
}

}  // namespace client
