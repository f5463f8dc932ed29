#include "widgets/charts/month/month_charts.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QtMath>

#include "framework/utils/date_utils.h"
#include "widgets/charts/core/chart_view.h"
#include "widgets/charts/core/health_palette.h"

namespace widgets {

namespace {

HealthChartCard::Style monthStyle(bool sleep) {
    HealthChartCard::Style style;
    style.insets = QMargins(25, 10, sleep ? 15 : 0, 0);
    style.titleSize = 16;
    style.timeSize = 14;
    style.afterHeader = sleep ? 10 : 5;
    return style;
}

QWidget* stageKey() {
    const QList<QColor> colors = health::stageColors();
    auto* key = new QWidget;
    auto* row = new QHBoxLayout(key);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    row->addStretch(1);
    const std::pair<QString, QColor> items[] = {{QStringLiteral("深睡"), colors[0]},
                                                {QStringLiteral("浅睡"), colors[1]},
                                                {QStringLiteral("快速眼动"), colors[2]},
                                                {QStringLiteral("清醒"), colors[4]}};
    for (const auto& [name, color] : items) {
        auto* item = new QWidget;
        auto* layout = new QHBoxLayout(item);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(10);
        layout->addWidget(chartText(name, 16));
        layout->addWidget(chartSwatch(color, 12, 12));
        row->addWidget(item);
    }
    row->addStretch(1);
    return key;
}

QStringList bandRanges() {
    return {QStringLiteral("<25"), QStringLiteral("25-50"), QStringLiteral("51-75"),
            QStringLiteral(">75")};
}

}  // namespace

MonthBarChartCard::MonthBarChartCard(Kind kind, QWidget* parent)
    : HealthChartCard(monthStyle(kind == Kind::Sleep), parent),
      _kind(kind),
      _chart(new BarChartView) {
    QWidget* above = kind == Kind::Sleep ? stageKey() : nullptr;
    QWidget* below = nullptr;
    if (kind == Kind::Hrv) {
        below = bandLegend(health::hrvBandColors(),
                           {QStringLiteral("偏低:"), QStringLiteral("正常:"),
                            QStringLiteral("良好:"), QStringLiteral("优秀:")},
                           bandRanges());
    } else if (kind == Kind::Stress) {
        below = bandLegend(health::stressBandColors(),
                           {QStringLiteral("平静:"), QStringLiteral("舒缓:"),
                            QStringLiteral("紧张:"), QStringLiteral("焦虑:")},
                           bandRanges());
    }
    setParts(_chart, above, below);
    _chart->setTouchCallback([this](ChartTouchEvent event, const ChartTouch& touch) {
        if (event == ChartTouchEvent::Release || event == ChartTouchEvent::Exit ||
            touch.group < 0) {
            setTimeText(QStringLiteral("--"));
            return;
        }
        const qint64 x = _chart->data().groups[touch.group].x;
        setTimeText(
            framework::formatDate(QDateTime::fromMSecsSinceEpoch(x), QStringLiteral("MM/dd")));
    });
}

void MonthBarChartCard::showSeries(MonthBarSeries series, bool hasRecords) {
    ++_preparations;
    _series = std::move(series);
    BarChartData d;
    d.groups = _series.barGroups;
    d.alignment = BarAlignment::SpaceBetween;
    const bool ownRange = _kind == Kind::HeartRate || _kind == Kind::Spo2;
    d.autoRange = !ownRange;
    if (ownRange) {
        d.minY = _series.minY;
        d.maxY = _series.maxY > _series.minY ? _series.maxY : _series.minY + 1;
    }
    d.grid.vertical = false;
    d.grid.horizontal = hasRecords;
    d.right.reservedSize = _kind == Kind::Step ? 50 : 45;
    d.bottom.reservedSize = 40;
    d.tooltip.background = Qt::transparent;
    if (hasRecords) {
        // The range of auto-ranged charts is known only once the view has seen the rods.
        double low = d.minY;
        double high = d.maxY;
        if (!ownRange) {
            low = 0;
            high = 1;
            for (const auto& g : std::as_const(d.groups)) {
                for (const auto& r : g.rods) high = std::max(high, r.toY);
            }
        }
        const double interval = ChartView::niceInterval(low, high);
        d.grid.horizontalInterval = interval;
        d.grid.line = [](double) { return healthGridPen(); };
        if (_kind != Kind::Sleep && !d.groups.isEmpty()) {
            d.right.interval = interval;
            d.right.labelOffset = 8;
            d.right.color = Qt::black;
            d.right.fontSize = _kind == Kind::HeartRate ? 14 : 12;
            d.right.label = [](double v) { return ChartView::valueText(v); };
        }
        const auto groups = d.groups;
        d.bottom.label = [groups](double v) {
            const qsizetype i = qsizetype(std::lround(v));
            return i >= 0 && i < groups.size() ? framework::formatMMDD(groups[i].x) : QString();
        };
        d.bottom.interval = 1;
        d.bottom.color = QColor(0, 0, 0, 75);
        d.bottom.fontSize = 12;
        d.bottom.labelOffset = 4;
        d.bottom.angle = qRadiansToDegrees(45.0);
        d.bottom.labelInset = 10;
        d.bottom.shift = QPointF(0, 15);
    }
    const Kind kind = _kind;
    const auto groups = d.groups;
    d.tooltipItem = [groups, kind](int group, int rod) -> std::optional<ChartTooltipItem> {
        const BarChartRodData& r = groups[group].rods[rod];
        const auto whole = [](double v) { return QString::number(qint64(v)); };
        QString text;
        switch (kind) {
            case Kind::HeartRate:
            case Kind::Spo2:
                text = whole(r.fromY) + QLatin1Char('-') + whole(r.toY);
                break;
            case Kind::Hrv:
                text = whole(r.toY) + QStringLiteral("ms");
                break;
            case Kind::Sleep:
                text = framework::formatMinutes(int(r.toY));
                break;
            case Kind::Stress:
            case Kind::Step:
                text = whole(r.toY);
                break;
        }
        const QColor color = r.color.isValid() ? r.color : health::cyan();
        return ChartTooltipItem{text, color, 15, false};
    };
    _chart->setData(std::move(d));
}

DwdDeviceSleepMonthBarChart::DwdDeviceSleepMonthBarChart(Records list, qint64 start, qint64 end,
                                                         QWidget* parent)
    : MonthRecordChart(Kind::Sleep, parent) {
    setData(std::move(list), start, end);
}

void DwdDeviceSleepMonthBarChart::setData(Records list, qint64 start, qint64 end) {
    prepare(std::move(list), start, end, buildSleepMonthSeries);
}

DwdDeviceHrMonthBarChart::DwdDeviceHrMonthBarChart(Records list, qint64 start, qint64 end,
                                                   QWidget* parent)
    : MonthRecordChart(Kind::HeartRate, parent) {
    setData(std::move(list), start, end);
}

void DwdDeviceHrMonthBarChart::setData(Records list, qint64 start, qint64 end) {
    prepare(std::move(list), start, end, buildHrMonthSeries);
}

DwdDeviceHrvMonthBarChart::DwdDeviceHrvMonthBarChart(Records list, qint64 start, qint64 end,
                                                     QWidget* parent)
    : MonthRecordChart(Kind::Hrv, parent) {
    setData(std::move(list), start, end);
}

void DwdDeviceHrvMonthBarChart::setData(Records list, qint64 start, qint64 end) {
    prepare(std::move(list), start, end, buildHrvMonthSeries);
}

DwdDeviceHrvStressMonthBarChart::DwdDeviceHrvStressMonthBarChart(Records list, qint64 start,
                                                                 qint64 end, QWidget* parent)
    : MonthRecordChart(Kind::Stress, parent) {
    setData(std::move(list), start, end);
}

void DwdDeviceHrvStressMonthBarChart::setData(Records list, qint64 start, qint64 end) {
    prepare(std::move(list), start, end, buildStressMonthSeries);
}

DwdDeviceSpo2MonthBarChart::DwdDeviceSpo2MonthBarChart(Records list, qint64 start, qint64 end,
                                                       QWidget* parent)
    : MonthRecordChart(Kind::Spo2, parent) {
    setData(std::move(list), start, end);
}

void DwdDeviceSpo2MonthBarChart::setData(Records list, qint64 start, qint64 end) {
    prepare(std::move(list), start, end, buildSpo2MonthSeries);
}

DwdDeviceDetailStepMonthBarChart::DwdDeviceDetailStepMonthBarChart(Records list, qint64 start,
                                                                   qint64 end, QWidget* parent)
    : MonthRecordChart(Kind::Step, parent) {
    setData(std::move(list), start, end);
}

void DwdDeviceDetailStepMonthBarChart::setData(Records list, qint64 start, qint64 end) {
    prepare(std::move(list), start, end, buildStepMonthSeries);
}

}  // namespace widgets
