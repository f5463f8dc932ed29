#include "widgets/agent/charts/multi_series_chart.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <cmath>

#include "framework/constants/app_colors.h"
#include "framework/platform/elided_label.h"
#include "framework/widgets/containers.h"
#include "framework/widgets/decorated_box.h"
#include "models/charts/chart_color_pool.h"
#include "widgets/agent/common/card_widgets.h"
#include "widgets/charts/core/chart_view.h"

namespace widgets {

namespace {

constexpr int kPerLabel = 60;

QWidget* legendSwatch(const QColor& color) {
    auto* swatch = new QWidget;
    swatch->setFixedSize(16, 10);
    swatch->setAutoFillBackground(true);
    QPalette palette = swatch->palette();
    palette.setColor(QPalette::Window, color);
    swatch->setPalette(palette);
    return swatch;
}

ChartFrameData frameFor(double maxY, const QList<QString>& labels, const QString& xTitle) {
    ChartFrameData f;
    f.minY = 0;
    f.maxY = maxY;
    f.left.reservedSize = 25;
    f.left.interval = std::max(maxY / 5, 1.0);
    f.left.label = [maxY](double v) { return MultiSeriesChart::leftLabel(v, maxY); };
    f.left.name = QStringLiteral("分数");
    f.left.nameSize = 25;
    f.bottom.reservedSize = 32;
    f.bottom.labelOffset = 8;
    f.bottom.interval = 1;
    f.bottom.label = [labels](double v) {
        const qsizetype i = qsizetype(v);
        return v >= 0 && i < labels.size() ? labels[i] : QString();
    };
    f.bottom.name = xTitle;
    f.bottom.nameSize = 25;
    f.border.left = framework::colorWithAlpha(QColor(0x43, 0x8A, 0xFF), 26);
    f.border.bottom = f.border.left;
    return f;
}

}  // namespace

QString MultiSeriesChart::leftLabel(double v, double maxY) {
    if (!(maxY > 0)) return {};
    // Tick values carry rounding error (20.9 / 5 × 3 is not 12.54 exactly): a tick within a
    // millionth of a fifth of the range counts as a multiple.
    const double fifth = maxY / 5;
    const double off = std::remainder(v, fifth);
    return std::abs(off) <= fifth * 1e-6 ? QString::number(qint64(v)) : QString();
}

MultiSeriesChart::MultiSeriesChart(models::ChartOption option, QString xTitle, QWidget* parent)
    : QWidget(parent), _option(std::move(option)), _xTitle(std::move(xTitle)) {
    double largest = 0;
    for (qsizetype i = 0; i < _option.series.size(); ++i) {
        _option.series[i].color = i + 1;  // the legend numbers the series from 1
        for (double v : std::as_const(_option.series[i].data)) {
            if (std::isfinite(v)) largest = std::max(largest, v);
        }
    }
    _maxY = 1.1 * largest;
}

QString MultiSeriesChart::tooltipText(int series, int index) const {
    const auto& s = _option.series.value(series);
    const QString label = _option.xAxis.data.value(index);
    return label + QLatin1Char('\n') + s.title + QStringLiteral(": ") +
           QString::number(s.data.value(index), 'f', 1);
}

void MultiSeriesChart::finish(ChartView* chart) {
    _chart = chart;
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 10, 0, 0);
    layout->setSpacing(10);

    _legend = new QWidget;
    auto* legendRow = new QHBoxLayout(_legend);
    legendRow->setContentsMargins(0, 0, 0, 0);
    legendRow->setSpacing(0);
    for (const auto& series : std::as_const(_option.series)) {
        legendRow->addWidget(legendSwatch(series.chartColor()));
        legendRow->addSpacing(5);
        auto* title = elidedCardLabel(series.title, cardStyle(12, QColor(0x9E, 0x9E, 0x9E)), 1);
        title->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        legendRow->addWidget(title);
        legendRow->addSpacing(16);
    }
    legendRow->addStretch(1);
    auto* legendScroll = new QScrollArea;
    legendScroll->setFrameShape(QFrame::NoFrame);
    legendScroll->setWidgetResizable(true);
    legendScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    legendScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    legendScroll->setWidget(_legend);
    legendScroll->setStyleSheet(QStringLiteral(
        "QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
    legendScroll->setFixedHeight(_legend->sizeHint().height() + 4);
    layout->addWidget(legendScroll);

    _scroll = new QScrollArea;
    _scroll->setFrameShape(QFrame::NoFrame);
    _scroll->setWidgetResizable(true);
    _scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    _scroll->setWidget(_chart);
    _scroll->setStyleSheet(QStringLiteral(
        "QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
    layout->addWidget(_scroll, 1);

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->addWidget(new framework::CommonContainer(column, 0, {}));
    setMinimumHeight(160);
}

void MultiSeriesChart::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    fitWidth();
}

void MultiSeriesChart::fitWidth() {
    if (!_chart) return;
    const qsizetype labels = _option.xAxis.data.size();
    _chart->setMinimumWidth(int(std::min<qsizetype>(labels * kPerLabel, 1 << 20)));
}

MultiLineChart::MultiLineChart(models::ChartOption option, QString xTitle, QString, QWidget* parent)
    : MultiSeriesChart(std::move(option), std::move(xTitle), parent) {
    const QList<QString>& labels = _option.xAxis.data;
    LineChartData data;
    static_cast<ChartFrameData&>(data) = frameFor(_maxY, labels, _xTitle);
    data.minX = 0;
    data.maxX = double(labels.size() - 1);
    data.bottom.labelInset = 10;
    data.bottomInset = 15;
    for (const auto& series : std::as_const(_option.series)) {
        LineChartBarData line;
        line.color = series.chartColor();
        line.isCurved = true;
        line.width = 2;
        for (qsizetype i = 0; i < std::min(series.data.size(), labels.size()); ++i) {
            line.spots.append(QPointF(double(i), series.data[i]));
        }
        data.lines.append(line);
    }
    data.tooltipText = [this](int line, int spot) { return tooltipText(line, spot); };
    finish(new LineChartView(std::move(data)));
}

MultiBarChart::MultiBarChart(models::ChartOption option, QString xTitle, QString, QWidget* parent)
    : MultiSeriesChart(std::move(option), std::move(xTitle), parent) {
    static const QColor segmentColors[] = {QColor(0x71, 0x48, 0xEF), QColor(0xB4, 0x8E, 0xF5),
                                           QColor(0xD9, 0xC8, 0xFC), QColor(0xEA, 0xBF, 0xBF)};
    const QList<QString>& labels = _option.xAxis.data;
    BarChartData data;
    static_cast<ChartFrameData&>(data) = frameFor(_maxY, labels, _xTitle);
    for (qsizetype i = 0; i < labels.size(); ++i) {
        BarChartGroupData group;
        group.x = int(i);
        for (const auto& series : std::as_const(_option.series)) {
            BarChartRodData rod;
            rod.width = 12;
            rod.radius = 4;
            if (i < series.data.size()) {
                rod.toY = series.data[i];
                rod.color = series.chartColor();
            } else {
                rod.color = Qt::transparent;  // no value at this label: nothing to draw
            }
            if (series.stack && i < series.rods.size()) {
                const auto& items = series.rods[i];
                for (qsizetype k = 0; k < items.size(); ++k) {
                    rod.stackItems.append({items[k].fromY, items[k].toY, segmentColors[k % 4]});
                }
            }
            group.rods.append(rod);
        }
        data.groups.append(group);
    }
    data.tooltipText = [this](int group, int rod) {
        if (group >= _option.series.value(rod).data.size()) return QStringList();
        return QStringList{tooltipText(rod, group)};
    };
    finish(new BarChartView(std::move(data)));
}

}  // namespace widgets
