#pragma once

#include <QColor>
#include <QList>
#include <QPointF>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace widgets {

// The description of one chart that the chart views paint. Values are in chart units; the views
// map them into the plot area left by the reserved label sizes.

// Labels of one side of the plot: `label(value)` at every multiple of `interval` inside the
// axis range (an empty text draws nothing), in a band `reservedSize` deep, and an optional axis
// name in a band `nameSize` deep beyond it.
struct ChartSideTitles {
    std::function<QString(double)> label{};
    double reservedSize = 0;
    double interval = 1;
    double labelOffset = 0;  // room between the axis and the labels
    double labelInset = 0;   // room kept at both ends of a horizontal side
    QColor color = QColor(0x9E, 0x9E, 0x9E);
    double fontSize = 12;
    QString name{};
    double nameSize = 0;
};

struct ChartGrid {
    bool horizontal = true;
    bool vertical = true;
    int horizontalLines = 5;  // lines across the y range
    QColor color = QColor(0xEE, 0xEE, 0xEE);
};

struct ChartBorder {
    QColor left{};  // invalid: not drawn
    QColor bottom{};
    QColor top{};
    QColor right{};
};

struct ChartTooltipStyle {
    QColor background = QColor(0x60, 0x7D, 0x8B, 204);
    QColor text = Qt::white;
    double padding = 16;
    double margin = 24;  // distance from the touched element
    double maxWidth = 120;
};

struct ChartLegendEntry {
    QString title;
    QColor color;
};

// What the axes, grid, border and tooltips of either chart kind share.
struct ChartFrameData {
    double minX = 0;
    double maxX = 0;
    double minY = 0;
    double maxY = 1;
    ChartSideTitles left{};
    ChartSideTitles bottom{};
    ChartGrid grid{};
    ChartBorder border{};
    ChartTooltipStyle tooltip{};
    double bottomInset = 0;  // room kept under the bottom labels
};

// One stacked segment of a bar, from one value to another.
struct BarChartRodStackItem {
    double fromY = 0;
    double toY = 0;
    QColor color{};
};

// One bar: from `fromY` to `toY`, with optional stacked segments drawn over it.
struct BarChartRodData {
    double fromY = 0;
    double toY = 0;
    QColor color{};
    double width = 8;
    double radius = 0;
    QList<BarChartRodStackItem> stackItems{};
};

// The bars at one x position.
struct BarChartGroupData {
    int x = 0;
    QList<BarChartRodData> rods{};
    double barsSpace = 4;
};

// Groups sit evenly spaced across the plot, group i at the centre of the i-th slot.
struct BarChartData : ChartFrameData {
    QList<BarChartGroupData> groups{};
    double touchExtraThreshold = 4;
    // The tooltip lines of a touched bar; none: no tooltip.
    std::function<QStringList(int group, int rod)> tooltipText{};
};

// One line through its spots.
struct LineChartBarData {
    QList<QPointF> spots{};
    QColor color{};
    double width = 2;
    bool isCurved = false;
    bool showDots = true;
    double dotRadius = 4;
    QColor dotStrokeColor = Qt::white;
    double dotStrokeWidth = 2;
    std::optional<QColor> gradientBelow{};  // a fill from this colour to transparent under the line
};

struct LineChartData : ChartFrameData {
    QList<LineChartBarData> lines{};
    double touchDistance = 10;  // along x, in pixels
    // The tooltip line of one touched spot; none: no tooltip.
    std::function<QString(int line, int spot)> tooltipText{};
};

// What a touch hit: a bar (group, rod) or the spots of the lines at one x (line, spot pairs).
struct ChartTouch {
    int group = -1;
    int rod = -1;
    QList<std::pair<int, int>> spots{};
    bool isEmpty() const { return group < 0 && spots.isEmpty(); }
};

}  // namespace widgets
