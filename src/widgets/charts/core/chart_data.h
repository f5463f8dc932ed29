#pragma once

#include <QColor>
#include <QList>
#include <QPen>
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
// name in a band `nameSize` deep beyond it. An interval not above 0 lets the chart pick a round
// one. On the bottom side of a bar chart the value is the group's index.
struct ChartSideTitles {
    std::function<QString(double)> label{};
    double reservedSize = 0;
    double interval = 1;
    double labelOffset = 0;  // room between the axis and the labels
    double labelInset = 0;   // room kept at both ends of a horizontal side
    double angle = 0;        // bottom labels: degrees turned clockwise about their top centre
    QPointF shift{};         // bottom labels: moved by this after turning
    QColor color = QColor(0x9E, 0x9E, 0x9E);
    double fontSize = 12;
    QString name{};
    double nameSize = 0;
};

// Horizontal lines either `horizontalLines` evenly across the y range or, with an interval
// above 0, at every multiple of `horizontalInterval`; `line(value)` gives a line's pen.
struct ChartGrid {
    bool horizontal = true;
    bool vertical = true;
    int horizontalLines = 5;
    double horizontalInterval = 0;
    std::function<QPen(double)> line{};
    QColor color = QColor(0xEE, 0xEE, 0xEE);
};

// A line across the plot at one value, drawn over the data.
struct ChartExtraLine {
    double y = 0;
    QPen pen{};
};

// One line of a tooltip; an invalid colour takes the tooltip style's text colour.
struct ChartTooltipItem {
    QString text;
    QColor color{};
    double fontSize = 12;
    bool bold = true;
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
    ChartSideTitles right{};
    ChartSideTitles bottom{};
    ChartGrid grid{};
    ChartBorder border{};
    ChartTooltipStyle tooltip{};
    std::optional<ChartExtraLine> extraLine{};
    double bottomInset = 0;  // room kept under the bottom labels
    double topInset = 8;     // room kept above the plot
    double leftInset = 0;    // room kept left of the left labels
    double rightInset = 8;   // room kept right of the plot when there are no right labels
    // Off: the data may paint beyond the plot (a dot on an edge shows whole).
    bool clipData = true;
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
    bool squareBottom = false;  // only the top corners take `radius`
};

// The bars at one x position.
struct BarChartGroupData {
    qint64 x =
        0;  // the group's own key (an hour, a minute, a day's midnight); placement is by index
    QList<BarChartRodData> rods{};
    double barsSpace = 4;
};

// Where the groups stand along x: `Slots` puts group i at the centre of the i-th of n equal
// slots; `Center` packs them `groupsSpace` apart around the middle; `SpaceBetween` puts the
// first at the left edge, the last at the right edge and equal space between. Packed groups
// that do not fit the width move closer, so groups narrower than a pixel overlap.
enum class BarAlignment { Slots, Center, SpaceBetween };

struct BarChartData : ChartFrameData {
    QList<BarChartGroupData> groups{};
    BarAlignment alignment = BarAlignment::Slots;
    double groupsSpace = 16;
    // The y range from the rods (0 to the highest end, lower when a rod goes below 0) instead of
    // minY and maxY.
    bool autoRange = false;
    double touchExtraThreshold = 4;
    // The tooltip lines of a touched bar; none: no tooltip. `tooltipItem` wins when set.
    std::function<QStringList(int group, int rod)> tooltipText{};
    std::function<std::optional<ChartTooltipItem>(int group, int rod)> tooltipItem{};
};

// One line through its spots.
struct LineChartBarData {
    QList<QPointF> spots{};
    QColor color{};
    double width = 2;
    Qt::PenCapStyle cap = Qt::RoundCap;  // the line's ends
    bool isCurved = false;
    bool showDots = true;
    double dotRadius = 4;
    QColor dotStrokeColor = Qt::white;
    double dotStrokeWidth = 2;              // 0: no ring
    std::optional<QColor> gradientBelow{};  // a fill from this colour to transparent under the line
    std::optional<QColor> fillBelow{};      // a plain fill under the line
};

struct LineChartData : ChartFrameData {
    QList<LineChartBarData> lines{};
    double touchDistance = 10;  // along x, in pixels
    // The tooltip line of one touched spot; none: no tooltip. `tooltipItem` wins when set.
    std::function<QString(int line, int spot)> tooltipText{};
    std::function<std::optional<ChartTooltipItem>(int line, int spot)> tooltipItem{};
};

// What the pointer did: moved over the chart, pressed, released, or left the chart.
enum class ChartTouchEvent { Hover, Press, Release, Exit };

// What a touch hit: a bar (group, rod) or the spots of the lines at one x (line, spot pairs).
struct ChartTouch {
    int group = -1;
    int rod = -1;
    QList<std::pair<int, int>> spots{};
    bool isEmpty() const { return group < 0 && spots.isEmpty(); }
};

}  // namespace widgets
