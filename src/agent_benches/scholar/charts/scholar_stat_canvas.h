#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <memory>
#include <optional>
#include <variant>

#include "agent_benches/scholar/charts/scholar_chart_math.h"
#include "agent_benches/scholar/charts/scholar_chart_spec.h"

class QPainter;

namespace framework {
struct ThemeTokens;
}

namespace agent_benches {

struct ScholarCanvasPoint {
    double dx = 0;                  // position on the x axis
    double dy = 0;                  // the mean
    std::optional<double> whisker;  // half-width
    bool operator==(const ScholarCanvasPoint&) const = default;
};

struct ScholarCanvasPointSeries {
    QString name;
    QList<ScholarCanvasPoint> points;  // drawing order
    bool operator==(const ScholarCanvasPointSeries&) const = default;
};

struct ScholarChartLinePlot {
    bool numericX = false;   // every x of every series is a number
    QStringList categories;  // index order
    QList<ScholarCanvasPointSeries> series;
    double minX = 0;
    double maxX = 0;
    double minY = 0;
    double maxY = 0;
    bool operator==(const ScholarChartLinePlot&) const = default;
};

struct ScholarChartBarPlot {
    QStringList categories;  // first-seen order
    QStringList seriesNames;
    // One list per series, one slot per category of the whole chart.
    QList<QList<std::optional<double>>> values;
    QList<QList<std::optional<double>>> whiskers;
    double maxValue = 0;  // never below 0
    bool operator==(const ScholarChartBarPlot&) const = default;
};

struct ScholarForestRow {
    QString label;
    double mean = 0;
    double low = 0;
    double high = 0;
    bool operator==(const ScholarForestRow&) const = default;
};

// The series colours of the research charts, by the style's palette name.
struct ScholarChartPalette {
    // An absent or unknown name gives the "primary" list.
    static QList<QColor> resolved(const std::optional<QString>& name);
    // The entry at i, the last one beyond the end: colours never cycle.
    static QColor series(const QList<QColor>& palette, qsizetype i);
};

// One plot of the statistical canvas, built once per chart description by the chart view.
struct ScholarCanvasPlot {
    using Forest = QList<ScholarForestRow>;
    using Boxes = QList<ScholarBoxStats>;
    std::shared_ptr<const ScholarChartSpec> spec;
    QList<QColor> palette;
    double fontSize = 12;
    std::variant<Forest, Boxes, ScholarChartLinePlot, ScholarChartBarPlot> data;

    // The palette entry at i, the last one beyond its end.
    QColor seriesColor(qsizetype i) const;
    // The axis label, with "（unit）" when the axis has a unit.
    QString xAxisLabel() const;
    QString yAxisLabel() const;
};

// The theme colours the canvas paints with.
struct ScholarCanvasChrome {
    QColor gridColor;
    QColor axisColor;
    QColor textColor;
    QColor surfaceColor;
    double fontSize = 12;

    static ScholarCanvasChrome fromTheme(const framework::ThemeTokens& tokens, double fontSize);
};

// Paints a canvas plot with its grid, axes, labels and axis titles.
class ScholarStatCanvasPainter {
public:
    ScholarStatCanvasPainter(std::shared_ptr<const ScholarCanvasPlot> plot,
                             ScholarCanvasChrome chrome);

    // Left 52, top 10, 14 px free on the right and 32 at the bottom; at least 1 × 1.
    static QRectF plotRect(const QSizeF& size);
    void paint(QPainter& painter, const QSizeF& size) const;
    // True for another spec object or another font size; theme colours alone never repaint.
    bool shouldRepaint(const ScholarStatCanvasPainter& old) const;
    const std::shared_ptr<const ScholarCanvasPlot>& plot() const { return _plot; }

private:
    std::shared_ptr<const ScholarCanvasPlot> _plot;
    ScholarCanvasChrome _chrome;
};

// The box, forest and error-bar canvas of the chart view, as large as the space it is offered.
// What it paints is kept as a picture until the next plot, size or pixel ratio: a repaint
// copies it.
class ScholarStatCanvasView : public QWidget {
    Q_OBJECT

public:
    explicit ScholarStatCanvasView(QWidget* parent = nullptr);

    // Repaints only when the new painter says so.
    void setPlot(std::shared_ptr<const ScholarCanvasPlot> plot);
    const std::shared_ptr<const ScholarCanvasPlot>& plot() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<ScholarStatCanvasPainter> _painter;
    QImage _picture;
};

}  // namespace agent_benches
