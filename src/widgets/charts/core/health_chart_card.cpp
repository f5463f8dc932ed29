#include "widgets/charts/core/health_chart_card.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>
#include <algorithm>

#include "widgets/charts/core/chart_view.h"

namespace widgets {

namespace {

class Swatch : public QWidget {
public:
    Swatch(QColor color, int w, int h, double radius) : _color(std::move(color)), _radius(radius) {
        setFixedSize(w, h);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(_color);
        p.drawRoundedRect(rect(), _radius, _radius);
    }

private:
    QColor _color;
    double _radius;
};

}  // namespace

QLabel* chartText(const QString& text, double size, QColor color, bool bold) {
    auto* label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    QFont font = label->font();
    font.setPixelSize(qMax(1, qRound(size)));
    font.setBold(bold);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    return label;
}

QWidget* chartSwatch(QColor color, int w, int h, double radius) {
    return new Swatch(std::move(color), w, h, radius);
}

QPen healthGridPen(double dash, double gap) {
    constexpr double width = 0.4;
    QPen pen(QColor(0x60, 0x7D, 0x8B), width);
    // Dash lengths are in pen widths, and a pen thinner than a pixel measures them in pixels.
    constexpr double unit = std::max(width, 1.0);
    pen.setDashPattern({dash / unit, gap / unit});
    return pen;
}

QWidget* bandLegend(const QList<QColor>& colors, const QStringList& labels,
                    const QStringList& ranges) {
    auto* legend = new QWidget;
    auto* grid = new QGridLayout(legend);
    grid->setContentsMargins(0, 10, 0, 10);
    grid->setHorizontalSpacing(0);
    grid->setVerticalSpacing(5);
    for (int i = 0; i < 4 && i < colors.size(); ++i) {
        auto* item = new QWidget;
        auto* row = new QHBoxLayout(item);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(5);
        row->addStretch(1);
        row->addWidget(chartText(labels.value(i), 12));
        row->addWidget(chartSwatch(colors[i], 10, 10, 5));
        row->addWidget(chartText(ranges.value(i), 12));
        row->addStretch(1);
        grid->addWidget(item, i / 2, i % 2);
    }
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    return legend;
}

HealthChartCard::HealthChartCard(Style style, QWidget* parent) : QWidget(parent), _style(style) {
    _column = new QVBoxLayout(this);
    // The left inset is kept by each part (the chart's in its contents margins), so that the
    // chart's turned date labels may reach into it instead of being cut at the chart's edge.
    _column->setContentsMargins(0, 5 + _style.insets.top(), _style.insets.right(),
                                5 + _style.insets.bottom());
    _column->setSpacing(0);
    _time = chartText(QStringLiteral("--"), _style.timeSize);
}

void HealthChartCard::setParts(ChartView* chart, QWidget* above, QWidget* below) {
    _chart = chart;
    const int left = _style.insets.left();
    const auto addInset = [this, left](QWidget* part) {
        auto* box = new QVBoxLayout;
        box->setContentsMargins(left, 0, 0, 0);
        box->addWidget(part);
        _column->addLayout(box);
    };
    if (above) {
        addInset(above);
        _column->addSpacing(10);
    }
    auto* header = new QHBoxLayout;
    header->setContentsMargins(left, 0, 0, 0);
    header->setSpacing(12);
    header->addWidget(chartText(QStringLiteral("时间:"), _style.titleSize));
    header->addWidget(_time);
    header->addStretch(1);
    _column->addLayout(header);
    _column->addSpacing(_style.afterHeader);
    chart->setContentsMargins(left, 0, 0, 0);
    _column->addWidget(chart, 1);
    if (below) addInset(below);
}

void HealthChartCard::setTimeText(const QString& text) {
    if (_time->text() == text) return;
    _time->setText(text);
}

void HealthChartCard::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0, 0, 0, 13), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 5.5, -0.5, -5.5), 10, 10);
}

}  // namespace widgets
