#include "agent_benches/scholar/charts/scholar_chart_spec_view.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>
#include <cmath>

#include "agent_benches/scholar/charts/scholar_chart_plots.h"
#include "framework/platform/elided_label.h"
#include "framework/platform/flow_layout.h"
#include "framework/platform/kit_icon.h"
#include "framework/theme/app_theme.h"
#include "framework/theme/theme_tokens.h"
#include "widgets/charts/core/chart_view.h"

namespace agent_benches {

namespace {

const framework::ColorScheme& chartScheme() { return framework::AppTheme::tokens().scheme; }

QColor withFallback(const QColor& color, const QColor& fallback) {
    return color.isValid() ? color : fallback;
}

QLabel* textRow(const QString& text, const QColor& color, double fontSize) {
    auto* label = new QLabel(text);
    label->setWordWrap(true);
    QFont font = label->font();
    font.setPixelSize(int(std::lround(fontSize)));
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    return label;
}

// A 10 × 10 swatch with 2 px corners.
class LegendSwatch : public QWidget {
public:
    explicit LegendSwatch(QColor color) : _color(color) { setFixedSize(10, 10); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(_color);
        p.drawRoundedRect(rect(), 2, 2);
    }

private:
    QColor _color;
};

QWidget* legendOf(const ScholarChartSpec& spec, const QList<QColor>& palette) {
    auto* legend = new QWidget;
    legend->setObjectName(QStringLiteral("scholarChartLegend"));
    const bool vertical = spec.legend && (spec.legend->position == QLatin1String("left") ||
                                          spec.legend->position == QLatin1String("right"));
    QLayout* entries = nullptr;
    if (vertical) {
        auto* column = new QVBoxLayout(legend);
        column->setSpacing(6);
        entries = column;
    } else {
        entries = new framework::FlowLayout(14, 6, legend);
    }
    entries->setContentsMargins(0, 0, 0, 0);
    for (qsizetype i = 0; i < spec.series.size(); ++i) {
        auto* entry = new QWidget;
        auto* row = new QHBoxLayout(entry);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(5);
        row->addWidget(new LegendSwatch(ScholarChartPalette::series(palette, i)));
        row->addWidget(textRow(spec.series[i].name, chartScheme().onSurface, 12));
        entries->addWidget(entry);
    }
    return legend;
}

QWidget* unsupportedPanel(const ScholarChartSpec& spec, double fontSize) {
    auto* panel = new QFrame;
    panel->setObjectName(QStringLiteral("scholarChartUnsupported"));
    panel->setStyleSheet(
        QStringLiteral("#scholarChartUnsupported { border: 1px solid %1; border-radius: 8px; }")
            .arg(withFallback(chartScheme().outlineVariant, chartScheme().onBackground).name()));
    auto* column = new QVBoxLayout(panel);
    column->setAlignment(Qt::AlignCenter);
    auto* icon = new QLabel;
    icon->setPixmap(
        framework::kitIconPixmap(QStringLiteral("insert_chart_outlined"),
                                 withFallback(chartScheme().outline, chartScheme().onBackground),
                                 32, panel->devicePixelRatioF()));
    icon->setAlignment(Qt::AlignCenter);
    column->addWidget(icon);
    column->addSpacing(8);
    auto* kind =
        textRow(QStringLiteral("「") + spec.type + QStringLiteral("」图表类型暂不支持渲染"),
                chartScheme().onSurface, fontSize);
    kind->setAlignment(Qt::AlignCenter);
    column->addWidget(kind);
    column->addSpacing(4);
    auto* note =
        textRow(QStringLiteral("规格数据完整保留，可保存到工作空间后用支持的工具查看。"),
                withFallback(chartScheme().onSurfaceVariant, chartScheme().onSurface), fontSize);
    note->setAlignment(Qt::AlignCenter);
    column->addWidget(note);
    return panel;
}

widgets::ChartSideTitles sideTitles(double reserved, std::optional<double> interval,
                                    std::function<QString(double)> label, double fontSize) {
    widgets::ChartSideTitles titles;
    titles.label = std::move(label);
    titles.reservedSize = reserved;
    titles.interval = interval.value_or(0);
    titles.labelOffset = 8;
    titles.color = withFallback(chartScheme().onSurfaceVariant, chartScheme().onSurface);
    titles.fontSize = fontSize;
    return titles;
}

// Axes and grid shared by the plain line and bar charts.
void frameAxes(widgets::ChartFrameData& frame, double fontSize) {
    frame.left = sideTitles(
        48, scholarTickInterval(frame.minY, frame.maxY),
        [](double v) { return scholarChartValueLabel(v); }, fontSize);
    frame.grid.vertical = false;
    frame.grid.horizontal = true;
    // Some positive spacing also when the top is 0 or below: the chart's own.
    frame.grid.horizontalInterval = scholarTickInterval(0, frame.maxY).value_or(0);
    frame.grid.color = withFallback(chartScheme().outlineVariant, chartScheme().onBackground);
}

std::function<QString(double)> categoryLabel(QStringList categories) {
    return [categories = std::move(categories)](double v) {
        const auto index = qsizetype(std::round(v));
        return index >= 0 && index < categories.size() ? categories[index] : QString();
    };
}

QWidget* plainLineChart(const ScholarChartSpec& spec, const QList<QColor>& palette,
                        double fontSize) {
    const ScholarChartLinePlot plot = buildScholarLinePlot(spec);
    widgets::LineChartData data;
    data.minX = plot.minX;
    data.maxX = plot.maxX > plot.minX ? plot.maxX : plot.minX + 1;
    data.minY = plot.minY;
    data.maxY = plot.maxY > plot.minY ? plot.maxY : plot.minY + 1;
    for (qsizetype j = 0; j < plot.series.size(); ++j) {
        widgets::LineChartBarData line;
        for (const ScholarCanvasPoint& point : plot.series[j].points)
            line.spots.append({point.dx, point.dy});
        line.color = ScholarChartPalette::series(palette, j);
        line.width = 2;
        line.dotRadius = 4;
        line.dotStrokeColor = chartScheme().surface;
        line.dotStrokeWidth = 2;
        data.lines.append(line);
    }
    frameAxes(data, fontSize);
    data.bottom = plot.numericX ? sideTitles(
                                      30, scholarTickInterval(data.minX, data.maxX),
                                      [](double v) { return scholarChartValueLabel(v); }, fontSize)
                                : sideTitles(30, 1.0, categoryLabel(plot.categories), fontSize);
    const QList<widgets::LineChartBarData> lines = data.lines;
    data.tooltipText = [lines](int line, int spot) {
        return scholarChartValueLabel(lines[line].spots[spot].y());
    };
    auto* view = new widgets::LineChartView(std::move(data));
    view->setTransitionDuration(150);
    return view;
}

}  // namespace

ScholarChartSpecView::ScholarChartSpecView(std::shared_ptr<const ScholarChartSpec> spec,
                                           QWidget* parent)
    : QWidget(parent), _spec(std::move(spec)) {
    const ScholarChartSpec& s = *_spec;
    const double fontSize = scholarChartBaseFontSize(s);
    const QList<QColor> palette =
        ScholarChartPalette::resolved(s.style ? s.style->palette : std::nullopt);
    const bool legendShown = s.series.size() >= 2 && !(s.legend && s.legend->show == false);
    const bool legendBelow = s.legend && (s.legend->position == QLatin1String("top") ||
                                          s.legend->position == QLatin1String("left") ||
                                          s.legend->position == QLatin1String("right"));

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* title = new framework::ElidedLabel(s.title.trimmed());
    title->setObjectName(QStringLiteral("scholarChartTitle"));
    QFont titleFont = title->font();
    titleFont.setPixelSize(int(std::lround(std::max(fontSize + 1, 14.0))));
    titleFont.setWeight(QFont::DemiBold);
    title->setFont(titleFont);
    column->addWidget(title);
    column->addSpacing(10);
    if (legendShown && !legendBelow) {
        column->addWidget(legendOf(s, palette));
        column->addSpacing(8);
    }
    _chart = buildChart(fontSize);
    column->addWidget(_chart, 1);
    if (legendShown && legendBelow) {
        column->addSpacing(8);
        column->addWidget(legendOf(s, palette));
    }
    const QColor quiet = withFallback(chartScheme().onSurfaceVariant, chartScheme().onSurface);
    if (!s.annotations.isEmpty()) {
        column->addSpacing(8);
        for (const ScholarChartAnnotation& annotation : s.annotations) {
            column->addSpacing(2);
            column->addWidget(textRow(QStringLiteral("※ ") + annotation.text, quiet, fontSize));
        }
    }
    if (s.footnote && !s.footnote->isEmpty()) {
        column->addSpacing(6);
        column->addWidget(textRow(*s.footnote, quiet, fontSize));
    }
    if (!s.sources.isEmpty()) {
        column->addSpacing(4);
        column->addWidget(
            textRow(QStringLiteral("数据来源：") + s.sources.join(QStringLiteral("；")),
                    withFallback(chartScheme().outline, chartScheme().onBackground), fontSize));
    }
}

ScholarChartSpecView::~ScholarChartSpecView() = default;

QWidget* ScholarChartSpecView::buildChart(double fontSize) {
    const ScholarChartSpec& s = *_spec;
    if (auto canvasPlot = buildScholarCanvasPlot(_spec)) {
        auto* canvas = new ScholarStatCanvasView;
        canvas->setPlot(std::move(canvasPlot));
        return canvas;
    }
    const QList<QColor> palette =
        ScholarChartPalette::resolved(s.style ? s.style->palette : std::nullopt);
    if (s.type == QLatin1String("line")) return plainLineChart(s, palette, fontSize);
    if (s.type != QLatin1String("bar")) return unsupportedPanel(s, fontSize);

    _barPlot = std::make_unique<ScholarChartBarPlot>(buildScholarBarPlot(s));
    widgets::BarChartData data;
    data.minY = 0;
    data.maxY = _barPlot->maxValue > 0 ? _barPlot->maxValue * 1.1 : 1;
    data.alignment = widgets::BarAlignment::SpaceBetween;
    for (qsizetype c = 0; c < _barPlot->categories.size(); ++c) {
        widgets::BarChartGroupData group;
        group.x = c;
        group.barsSpace = 2;
        for (qsizetype j = 0; j < _barPlot->values.size(); ++j) {
            widgets::BarChartRodData rod;
            rod.toY = _barPlot->values[j].value(c).value_or(0);
            rod.color = ScholarChartPalette::series(palette, j);
            rod.radius = 4;
            rod.squareBottom = true;
            group.rods.append(rod);
        }
        data.groups.append(group);
    }
    frameAxes(data, fontSize);
    data.bottom = sideTitles(30, 1.0, categoryLabel(_barPlot->categories), fontSize);
    const QList<widgets::BarChartGroupData> groups = data.groups;
    data.tooltipText = [groups](int group, int rod) {
        return QStringList{scholarChartValueLabel(groups[group].rods[rod].toY)};
    };
    _bars = new widgets::BarChartView(std::move(data));
    _bars->installEventFilter(this);
    return _bars;
}

bool ScholarChartSpecView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == _bars && event->type() == QEvent::Resize) layOutBars();
    return QWidget::eventFilter(watched, event);
}

// Rod widths follow the chart's width: (W − 48) / categories / series, 6 to 24 px.
void ScholarChartSpecView::layOutBars() {
    widgets::BarChartData data = _bars->data();
    const double categories = double(std::max<qsizetype>(_barPlot->categories.size(), 1));
    const double series = double(std::max<qsizetype>(_barPlot->values.size(), 1));
    const double width = std::clamp((_bars->width() - 48) / categories / series, 6.0, 24.0);
    bool changed = false;
    for (widgets::BarChartGroupData& group : data.groups) {
        for (widgets::BarChartRodData& rod : group.rods) {
            changed = changed || rod.width != width;
            rod.width = width;
        }
    }
    if (changed) _bars->setData(std::move(data));
}

}  // namespace agent_benches
