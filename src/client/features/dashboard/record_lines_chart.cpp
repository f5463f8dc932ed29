#include "client/features/dashboard/record_lines_chart.h"

#include <QCategoryAxis>
#include <QChart>
#include <QEasingCurve>
#include <QLabel>
#include <QSplineSeries>
#include <algorithm>
#include <cmath>
#include <memory>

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

QFont chartLabelFont() {
    QFont font;
    font.setPixelSize(12);
    font.setWeight(QFont::Normal);
    return font;
}

void styleAxis(QCategoryAxis* axis) {
    axis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    axis->setLabelsFont(chartLabelFont());
    axis->setLabelsColor(Qt::gray);
    axis->setLinePen(QPen(withOpacity(kMainColor, 0.1), 1));
}

}  // namespace

RecordLinesChart::RecordLinesChart(QList<models::CountLineItem> first,
                                   QList<models::CountLineItem> second, QString firstName,
                                   QString secondName, QWidget* parent)
    : QChartView(parent),
      _firstItems(std::move(first)),
      _firstName(std::move(firstName)),
      _secondName(std::move(secondName)) {
    _yMax = maxY(_firstItems, second) + kLabelStep;

    auto* chart = new QChart();
    chart->legend()->hide();
    chart->setBackgroundVisible(false);
    chart->setAnimationOptions(QChart::SeriesAnimations);
    chart->setAnimationDuration(250);
    chart->setAnimationEasingCurve(QEasingCurve::Linear);

    _first = lineSeries(_firstItems, kMainColor, Qt::RoundCap, false);
    _second = lineSeries(second, kRecordColor, Qt::SquareCap, true);
    chart->addSeries(_first);
    chart->addSeries(_second);

    auto* x = new QCategoryAxis();
    styleAxis(x);
    x->setRange(0, kLastX);
    x->setGridLineVisible(false);
    QStringList used;
    for (int n = 0; n <= kLastX; ++n) {
        // The axis keys its categories by label: a repeated one (two empty dates) is made
        // distinct with invisible zero-width spaces.
        QString label = bottomTitle(n);
        while (used.contains(label)) label += QChar(0x200B);
        used << label;
        x->append(label, n);
    }
    auto* y = new QCategoryAxis();
    styleAxis(y);
    y->setRange(0, _yMax);
    y->setGridLinePen(QPen(withOpacity(Qt::gray, 0.2), 1));
    // Qt draws a category's label once; the labels at multiples of 5 are all the axis shows.
    for (int n = 0; n <= static_cast<int>(_yMax); n += kLabelStep) y->append(leftTitle(n), n);
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);
    for (QSplineSeries* series : {_first, _second}) {
        series->attachAxis(x);
        series->attachAxis(y);
    }
    // The view starts with a chart of its own, which setChart only lets go of.
    std::unique_ptr<QChart> placeholder(this->chart());
    setChart(chart);
    setRenderHint(QPainter::Antialiasing);

    _tooltip = new QLabel(this);
    _tooltip->setAlignment(Qt::AlignCenter);
    _tooltip->setStyleSheet(
        QStringLiteral("background: rgba(96, 125, 139, 204); color: white; font-weight: bold; "
                       "font-size: 14px; border-radius: 4px; padding: 4px 8px;"));
    _tooltip->hide();
    connect(_first, &QSplineSeries::hovered, this,
            [this](const QPointF& point, bool state) { showTooltip(0, point, state); });
    connect(_second, &QSplineSeries::hovered, this,
            [this](const QPointF& point, bool state) { showTooltip(1, point, state); });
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

QString RecordLinesChart::tooltipLine(int series, const QPointF& point) const {
    return (series == 0 ? _firstName : _secondName) + QStringLiteral(": ") +
           QString::number(static_cast<int>(std::trunc(point.y())));
}

QStringList RecordLinesChart::leftLabels() const {
    const auto axes = chart()->axes(Qt::Vertical);
    return axes.isEmpty() ? QStringList()
                          : static_cast<QCategoryAxis*>(axes[0])->categoriesLabels();
}

QStringList RecordLinesChart::bottomLabels() const {
    const auto axes = chart()->axes(Qt::Horizontal);
    return axes.isEmpty() ? QStringList()
                          : static_cast<QCategoryAxis*>(axes[0])->categoriesLabels();
}

QSplineSeries* RecordLinesChart::lineSeries(const QList<models::CountLineItem>& items,
                                            const QColor& color, Qt::PenCapStyle cap, bool dots) {
    auto* series = new QSplineSeries();
    QPen pen(withOpacity(color, 0.6), 4);
    pen.setCapStyle(cap);
    series->setPen(pen);
    series->setPointsVisible(dots);
    if (dots) series->setMarkerSize(8);
    for (const models::CountLineItem& item : items) series->append(item.index, item.count);
    return series;
}

void RecordLinesChart::showTooltip(int series, const QPointF& point, bool hovered) {
    if (!hovered) {
        _tooltip->hide();
        return;
    }
    _tooltip->setText(tooltipLine(series, point));
    _tooltip->adjustSize();
    const QPoint at = mapFromScene(chart()->mapToPosition(point, series == 0 ? _first : _second));
    _tooltip->move(std::clamp(at.x() - _tooltip->width() / 2, 0, width() - _tooltip->width()),
                   std::max(0, at.y() - _tooltip->height() - 8));
    _tooltip->show();
    _tooltip->raise();
}

}  // namespace client
