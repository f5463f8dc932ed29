#include "widgets/charts/day/day_charts.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QLayout>
#include <QVBoxLayout>

#include "widgets/charts/core/chart_view.h"
#include "widgets/charts/core/health_palette.h"

namespace widgets {

namespace {

HealthChartCard::Style dayStyle(double titleSize = 14, int bottom = 0) {
    HealthChartCard::Style style;
    style.insets = QMargins(25, 10, 0, bottom);
    style.titleSize = titleSize;
    style.timeSize = 12;
    return style;
}

void valueAxis(ChartFrameData& d, double reserved, bool shown) {
    d.right.reservedSize = reserved;
    d.grid.vertical = false;
    d.grid.horizontal = shown;
    if (!shown) return;
    const double interval = ChartView::niceInterval(d.minY, d.maxY);
    d.right.interval = interval;
    d.right.labelOffset = 8;
    d.right.color = Qt::black;
    d.right.fontSize = 12;
    d.right.label = [](double v) { return ChartView::valueText(v); };
    d.grid.horizontalInterval = interval;
}

// The hourly bars of steps, stress and SpO2 with their range, grid, guide line and tooltips.
BarChartData hourBars(const DayBarSeries& s, bool hasRecords) {
    BarChartData d;
    d.groups = s.barGroups;
    d.alignment = BarAlignment::Center;
    d.groupsSpace = 16;
    d.minY = s.minY;
    d.maxY = s.maxY > s.minY ? s.maxY : s.minY + 1;
    valueAxis(d, 45, hasRecords);
    if (hasRecords) {
        d.grid.line = [](double) { return healthGridPen(); };
        d.extraLine = ChartExtraLine{s.maxY, healthGridPen()};
    }
    d.tooltip.background = Qt::transparent;
    const auto groups = s.barGroups;
    d.tooltipItem = [groups](int group, int rod) -> std::optional<ChartTooltipItem> {
        const BarChartRodData& r = groups[group].rods[rod];
        return ChartTooltipItem{QString::number(qint64(r.toY)), r.color, 15, false};
    };
    return d;
}

QString hourText(int hour) { return QStringLiteral("%1:00").arg(hour, 2, 10, QLatin1Char('0')); }

bool isClear(ChartTouchEvent event, const ChartTouch& touch) {
    return event == ChartTouchEvent::Release || event == ChartTouchEvent::Exit || touch.group < 0;
}

}  // namespace

DwdDeviceDetailStepDayBarChart::DwdDeviceDetailStepDayBarChart(Records list, qint64 start,
                                                               qint64 end, QWidget* parent)
    : RecordChartCard(dayStyle(14, 10), parent), _chart(new BarChartView) {
    setParts(_chart);
    _chart->setTouchCallback([this](ChartTouchEvent event, const ChartTouch& touch) {
        setTimeText(isClear(event, touch) ? QStringLiteral("--") : hourText(touch.group));
    });
    setData(std::move(list), start, end);
}

void DwdDeviceDetailStepDayBarChart::setData(Records list, qint64 start, qint64 end) {
    if (!takeInput(std::move(list), start, end, true)) return;
    const auto [from, to] = dayChartRange(start, end);
    _series = buildStepDaySeries(records(), from, to);
    _chart->setData(hourBars(_series, !records().isEmpty()));
}

DwdDeviceHrvStressDayBarChart::DwdDeviceHrvStressDayBarChart(Records list, qint64 start, qint64 end,
                                                             QWidget* parent)
    : RecordChartCard(dayStyle(), parent), _chart(new BarChartView) {
    setParts(_chart, nullptr,
             bandLegend(health::stressBandColors(),
                        {QStringLiteral("平静:"), QStringLiteral("舒缓:"), QStringLiteral("紧张:"),
                         QStringLiteral("焦虑:")},
                        {QStringLiteral("<25"), QStringLiteral("25-50"), QStringLiteral("51-75"),
                         QStringLiteral(">75")}));
    _chart->setTouchCallback([this](ChartTouchEvent event, const ChartTouch& touch) {
        setTimeText(isClear(event, touch) ? QStringLiteral("--") : hourText(touch.group));
    });
    setData(std::move(list), start, end);
}

void DwdDeviceHrvStressDayBarChart::setData(Records list, qint64 start, qint64 end) {
    if (!takeInput(std::move(list), start, end, true)) return;
    const auto [from, to] = dayChartRange(start, end);
    _series = buildStressDaySeries(records(), from, to);
    _chart->setData(hourBars(_series, !records().isEmpty()));
}

DwdDeviceSpo2DayBarChart::DwdDeviceSpo2DayBarChart(Records list, qint64 start, qint64 end,
                                                   QWidget* parent)
    : RecordChartCard(dayStyle(16), parent), _chart(new BarChartView) {
    setParts(_chart);
    _chart->setTouchCallback([this](ChartTouchEvent event, const ChartTouch& touch) {
        setTimeText(isClear(event, touch) ? QStringLiteral("--") : hourText(touch.group));
    });
    setData(std::move(list), start, end);
}

void DwdDeviceSpo2DayBarChart::setData(Records list, qint64 start, qint64 end) {
    if (!takeInput(std::move(list), start, end, true)) return;
    const auto [from, to] = dayChartRange(start, end);
    _series = buildSpo2DaySeries(records(), from, to);
    _chart->setData(hourBars(_series, !records().isEmpty()));
}

QString DwdDeviceSleepDayBarChart::buildTime(int minutes) {
    return QStringLiteral("%1时%2分")
        .arg(minutes / 60, 2, 10, QLatin1Char('0'))
        .arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

DwdDeviceSleepDayBarChart::DwdDeviceSleepDayBarChart(Records list, qint64 start, qint64 end,
                                                     QWidget* parent)
    : RecordChartCard(dayStyle(), parent), _chart(new BarChartView), _summary(new QWidget) {
    setParts(_chart, nullptr, _summary);
    new QVBoxLayout(_summary);
    _summary->layout()->setContentsMargins(0, 20, 0, 10);
    _summary->layout()->setSpacing(0);
    _chart->setTouchCallback([this](ChartTouchEvent event, const ChartTouch& touch) {
        if (isClear(event, touch)) {
            setTimeText(QStringLiteral("--"));
            return;
        }
        const qint64 minute = _chart->data().groups[touch.group].x;
        setTimeText(
            QDateTime::fromMSecsSinceEpoch(minute * 60000).toString(QStringLiteral("HH:mm")));
    });
    setData(std::move(list), start, end);
}

void DwdDeviceSleepDayBarChart::setData(Records list, qint64 start, qint64 end) {
    if (!takeInput(std::move(list), start, end, true)) return;
    const auto [from, to] = dayChartRange(start, end, true);
    _series = buildSleepDaySeries(records(), from, to);
    BarChartData d;
    d.groups = _series.barGroups;
    d.alignment = BarAlignment::Center;
    d.groupsSpace = 16;
    d.autoRange = true;
    d.grid.horizontal = false;
    d.grid.vertical = false;
    d.right.reservedSize = 15;  // room kept, no labels
    _chart->setData(std::move(d));
    _summaryWidth = -1;
    rebuildSummary();
}

void DwdDeviceSleepDayBarChart::resizeEvent(QResizeEvent* event) {
    RecordChartCard::resizeEvent(event);
    rebuildSummary();
}

void DwdDeviceSleepDayBarChart::rebuildSummary() {
    const int width = int(std::min(window()->width() / 2.0, 350.0));
    if (width == _summaryWidth) return;
    _summaryWidth = width;
    QLayout* column = _summary->layout();
    while (QLayoutItem* item = column->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const QList<QColor> colors = health::stageColors();
    const auto row = [&](QWidget* mark, int minutes, const QString& name, const QColor& color) {
        auto* line = new QWidget;
        auto* layout = new QHBoxLayout(line);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(10);
        layout->addStretch(1);
        layout->addWidget(mark);
        layout->addWidget(chartText(buildTime(minutes), 12, color));
        layout->addWidget(chartText(name, 12, color));
        layout->addStretch(1);
        column->addWidget(line);
    };
    const SleepDaySeries& s = _series;
    if (s.awakeCount > 0) {
        row(chartSwatch(colors[4], 12, 12), s.awakeCount, QStringLiteral("清醒"), colors[4]);
        static_cast<QVBoxLayout*>(column)->addSpacing(5);
    }
    const auto stage = [&](int count, const QString& name, const QColor& color, bool gap) {
        if (count <= 0) return;
        const int bar = s.sleepCount > 0 ? qMax(1, int(double(width) / s.sleepCount * count)) : 1;
        row(chartSwatch(color, bar, 12), count, name, color);
        if (gap) static_cast<QVBoxLayout*>(column)->addSpacing(5);
    };
    stage(s.remCount, QStringLiteral("快速眼动"), colors[2], true);
    stage(s.lightCount, QStringLiteral("浅睡"), colors[1], true);
    stage(s.deepCount, QStringLiteral("深度睡眠"), colors[0], false);
}

DwdDeviceHrDayLineChart::DwdDeviceHrDayLineChart(Records list, qint64 start, qint64 end,
                                                 QWidget* parent)
    : RecordChartCard(dayStyle(), parent), _chart(new LineChartView) {
    setParts(_chart);
    _chart->setTouchCallback([this](ChartTouchEvent event, const ChartTouch& touch) {
        if (event == ChartTouchEvent::Release || event == ChartTouchEvent::Exit ||
            touch.spots.isEmpty()) {
            setTimeText(QStringLiteral("--"));
            return;
        }
        const int index = touch.spots.front().second;
        if (index >= _series.dayRecords.size()) return;
        setTimeText(QDateTime::fromMSecsSinceEpoch(_series.dayRecords[index].recordTime)
                        .toString(QStringLiteral("HH:mm")));
    });
    setData(std::move(list), start, end);
}

void DwdDeviceHrDayLineChart::setData(Records list, qint64 start, qint64 end) {
    if (!takeInput(std::move(list), start, end, true)) return;
    const auto [from, to] = dayChartRange(start, end);
    _series = buildHeartDaySeries(records(), from, to);
    const bool hasRecords = !records().isEmpty();
    LineChartData d;
    d.minX = 0;
    d.maxX = std::max<double>(1, double(_series.spots.size() - 1));
    d.minY = _series.minY;
    d.maxY = _series.maxY > _series.minY ? _series.maxY : _series.minY + 1;
    valueAxis(d, 40, hasRecords);
    if (hasRecords) d.grid.line = [](double) { return healthGridPen(8, 4); };
    d.tooltip.background = Qt::transparent;
    const QColor lineColor(0, 0, 0, 77);
    LineChartBarData line;
    line.spots = _series.spots;
    line.color = lineColor;
    line.width = 1;
    line.isCurved = true;
    line.showDots = false;
    line.fillBelow = QColor(0, 0, 0, 13);
    if (!line.spots.isEmpty()) d.lines.append(line);
    const auto spots = _series.spots;
    d.tooltipItem = [spots, lineColor](int, int spot) -> std::optional<ChartTooltipItem> {
        return ChartTooltipItem{QString::number(qint64(spots.value(spot).y())), lineColor, 14,
                                true};
    };
    _chart->setData(std::move(d));
}

}  // namespace widgets
