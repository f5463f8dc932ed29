#include "widgets/device/panel/stat_bar_charts.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>
#include <QtMath>
#include <algorithm>

#include "framework/core/clock.h"
#include "framework/utils/date_utils.h"
#include "widgets/charts/core/chart_view.h"
#include "widgets/charts/core/health_chart_card.h"
#include "widgets/charts/core/health_palette.h"
#include "widgets/device/panel/stat_chart_data.h"

namespace widgets {

namespace {

constexpr qint64 kStatDayMs = 86400000;

template <typename T>
const QList<T>& recordsOf(const std::shared_ptr<const QList<T>>& list) {
    static const QList<T> none;
    return list ? *list : none;
}

QString wholeText(double v) { return QString::number(qint64(v)); }

}  // namespace

StatBarChart::StatBarChart(Look look, QWidget* parent)
    : QWidget(parent), _look(look), _chart(new BarChartView) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(25, _look.framed ? 15 : 10, 0, _look.framed ? 5 : 0);
    column->setSpacing(0);
    column->addWidget(_chart, 1);
}

void StatBarChart::showGroups(QList<BarChartGroupData> groups, bool hasRecords, qint64 start,
                              std::function<QString(const BarChartRodData&)> tooltip,
                              QColor tooltipColor) {
    if (_header && _header->parentWidget() != this) {
        static_cast<QVBoxLayout*>(layout())->insertWidget(0, _header);
    }
    BarChartData d;
    d.groups = std::move(groups);
    d.alignment = _look.alignment;
    d.groupsSpace = 16;
    d.autoRange = !_look.range;
    if (_look.range) std::tie(d.minY, d.maxY) = *_look.range;
    d.grid.vertical = false;
    d.grid.horizontal = hasRecords;
    // The turned dates are moved by their shift out of the bands they are given (35 below and,
    // for the last date, the edge of a chart without value labels at its right, which the turned
    // text passes by about 10 more): the bands take the shift too, so that no date is cut.
    d.right.reservedSize =
        _look.valueReserved > 0 ? _look.valueReserved : std::max(8.0, _look.labelShift.x() + 12);
    d.bottom.reservedSize = 35 + _look.labelShift.y();
    d.tooltip.background = Qt::transparent;
    d.tooltip.padding = 8;
    d.tooltip.margin = 16;
    if (hasRecords) {
        double high = d.maxY;
        if (!_look.range) {
            high = 1;
            for (const auto& g : std::as_const(d.groups)) {
                for (const auto& r : g.rods) high = std::max(high, r.toY);
            }
        }
        const double interval = ChartView::niceInterval(d.autoRange ? 0 : d.minY, high);
        d.grid.horizontalInterval = interval;
        d.grid.line = [](double) { return healthGridPen(); };
        if (_look.valueReserved > 0) {
            d.right.interval = interval;
            d.right.labelOffset = 8;
            d.right.color = Qt::black;
            d.right.label = [](double v) { return ChartView::valueText(v); };
        }
        d.bottom.label = [start](double v) {
            return framework::formatMMDD(start + qint64(std::lround(v)) * kStatDayMs);
        };
        d.bottom.interval = 1;
        d.bottom.color = _look.labelColor;
        d.bottom.fontSize = 12;
        d.bottom.labelOffset = 4;
        d.bottom.angle = qRadiansToDegrees(45.0);
        d.bottom.shift = _look.labelShift;
    }
    const auto bars = d.groups;
    d.tooltipItem = [bars, tooltip, tooltipColor](int g, int r) -> std::optional<ChartTooltipItem> {
        const BarChartRodData& rod = bars[g].rods[r];
        const QColor color = tooltipColor.isValid() ? tooltipColor
                             : rod.color.isValid()  ? rod.color
                                                    : health::cyan();
        return ChartTooltipItem{tooltip(rod), color, 15, false};
    };
    _chart->setData(std::move(d));
}

void StatBarChart::paintEvent(QPaintEvent*) {
    if (!_look.framed) return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0, 0, 0, 13), 1));
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 5.5, -0.5, -5.5), 10, 10);
}

StatBloodOxygenChart::StatBloodOxygenChart(Records list, qint64 start, qint64 end, QWidget* parent)
    : StatBarChart(Look{std::pair(90.0, 120.0),
                        35,
                        {30, 15},
                        QColor(0, 0, 0, 178),
                        BarAlignment::Center,
                        false},
                   parent) {
    setData(std::move(list), start, end);
}

void StatBloodOxygenChart::setData(Records list, qint64 start, qint64 end) {
    const auto& records = recordsOf(list);
    showGroups(
        buildStatBloodOxygenGroups(records, start, end), !records.isEmpty(), start,
        [](const BarChartRodData& r) { return QStringLiteral("血氧 ") + wholeText(r.toY); },
        health::green());
}

StatHeartChart::StatHeartChart(Records list, qint64 start, qint64 end, QWidget* parent)
    : StatBarChart(Look{std::pair(50.0, 150.0),
                        35,
                        {20, 5},
                        QColor(0, 0, 0, 178),
                        BarAlignment::Center,
                        true},
                   parent) {
    setData(std::move(list), start, end);
}

void StatHeartChart::setData(Records list, qint64 start, qint64 end) {
    const auto& records = recordsOf(list);
    showGroups(
        buildStatHeartGroups(records, start, end), !records.isEmpty(), start,
        [](const BarChartRodData& r) {
            return QStringLiteral("心率 ") + wholeText(r.fromY) + QStringLiteral(" - ") +
                   wholeText(r.toY);
        },
        health::green());
}

StatStressChart::StatStressChart(Records list, qint64 start, qint64 end, QWidget* parent)
    : StatBarChart(Look{std::pair(10.0, 100.0),
                        35,
                        {30, 15},
                        QColor(0, 0, 0, 178),
                        BarAlignment::Center,
                        false},
                   parent) {
    setData(std::move(list), start, end);
}

void StatStressChart::setData(Records list, qint64 start, qint64 end) {
    const auto& records = recordsOf(list);
    showGroups(
        buildStatStressGroups(records, start, end), !records.isEmpty(), start,
        [](const BarChartRodData& r) { return QStringLiteral("精神压力 ") + wholeText(r.toY); },
        {});
}

StatStepDetailChart::StatStepDetailChart(Records list, qint64 start, qint64 end, QWidget* parent)
    : StatBarChart(
          Look{std::nullopt, 45, {30, 15}, QColor(0, 0, 0, 178), BarAlignment::Center, true},
          parent) {
    setData(std::move(list), start, end);
}

void StatStepDetailChart::setData(Records list, qint64 start, qint64 end) {
    if (start == 0 || end == 0) {
        const QDateTime now = framework::Clock::now();
        start = framework::getSomeDayStart(now);
        end = framework::getSomeDayEnd(now);
    }
    const auto& records = recordsOf(list);
    showGroups(buildStatStepGroups(records, start, end), !records.isEmpty(), start,
               [](const BarChartRodData& r) { return QStringLiteral("步数 ") + wholeText(r.toY); },
               {});
}

StatMultipleDaySleepChart::StatMultipleDaySleepChart(Records list, qint64 start, qint64 end,
                                                     QWidget* parent)
    : StatBarChart(
          Look{std::nullopt, 0, {30, 15}, QColor(0, 0, 0, 160), BarAlignment::SpaceBetween, true},
          parent),
      _touchLabel(chartText(QStringLiteral("--"), 14)) {
    _header = new QWidget;
    auto* row = new QHBoxLayout(_header);
    row->setContentsMargins(0, 0, 0, 5);
    row->setSpacing(6);
    row->addWidget(chartText(QStringLiteral("时间:"), 16));
    _touchLabel->setFixedWidth(40);
    row->addWidget(_touchLabel);
    const QList<QColor> colors = health::stageColors();
    const std::pair<QString, QColor> keys[] = {{QStringLiteral("深睡"), colors[0]},
                                               {QStringLiteral("浅睡"), colors[1]},
                                               {QStringLiteral("快速眼动"), colors[2]},
                                               {QStringLiteral("清醒"), colors[4]}};
    for (const auto& [name, color] : keys) {
        row->addWidget(chartText(name, 16));
        row->addWidget(chartSwatch(color, 12, 12));
    }
    row->addStretch(1);
    chart()->setTouchCallback([this](ChartTouchEvent event, const ChartTouch& touch) {
        if (event == ChartTouchEvent::Release || event == ChartTouchEvent::Exit ||
            touch.group < 0) {
            _touchLabel->setText(QStringLiteral("--"));
            return;
        }
        const QString text = framework::formatDate(
            QDateTime::fromMSecsSinceEpoch(_start + qint64(touch.group) * kStatDayMs),
            QStringLiteral("MM/dd"));
        if (text != _touchLabel->text()) _touchLabel->setText(text);
    });
    setData(std::move(list), start, end);
}

QString StatMultipleDaySleepChart::touchLabel() const { return _touchLabel->text(); }

void StatMultipleDaySleepChart::setData(Records list, qint64 start, qint64 end) {
    _start = start;
    const auto& records = recordsOf(list);
    showGroups(buildStatSleepGroups(records, start, end), !records.isEmpty(), start,
               [](const BarChartRodData& r) { return framework::formatMinutes(int(r.toY)); }, {});
}

}  // namespace widgets
