#pragma once

#include <QColor>
#include <QFont>
#include <QList>
#include <QPen>
#include <QPointF>
#include <QSizeF>
#include <QString>
#include <QWidget>

class QLabel;
class QPainter;

namespace widgets {

// One spoke: its title and the values that map to the centre and to the outer ring.
struct Axis {
    QString title;
    double min = 0;
    double max = 100;
};

// One data set: a value per axis in axis order, drawn as an outline with a dot per vertex.
struct PolygonDataSets {
    QString label;
    QList<double> values;
    QColor color;
    bool flag = false;        // carried for callers; not drawn
    QList<QPointF> vertices;  // where the last paint put each axis's vertex, in axis order
};

struct EquidistantLineStyle {
    int count = 5;
    double width = 1;
    QColor color{};
};

struct CuttingLineStyle {
    double width = 1;
    QColor color{};
};

struct PolygonStyle {
    double strokeWidth = 2;
    double pointRadius = 3;
};

// What the text of the axis titles looks like.
struct RadarTitleStyle {
    QColor color = Qt::black;
    double fontSize = 14;
};

struct RadarDataSets {
    QList<Axis> axes;
    QList<PolygonDataSets> polygons;
    EquidistantLineStyle equidistantLineStyle{};
    CuttingLineStyle cuttingLineStyle{};
    PolygonStyle polygonStyle{};
    RadarTitleStyle titleStyle{};
};

// (center.x − sin θ · radius, center.y − cos θ · radius), θ = degrees / 180 · π: 0° points up
// and angles grow counter-clockwise on screen.
QPointF toRectangularPoint(QPointF center, double radius, double degrees);

// Paints spokes, then rings inner to outer, then per data set its dots and its outline, over a
// radius of half the smaller side less 28, and keeps each set's vertex positions. Fewer than two
// axes: nothing. Values are not clamped; an axis
// whose min is not below its max puts every value on the outer ring, a missing value sits at the
// centre.
class RadarPainter {
public:
    explicit RadarPainter(RadarDataSets dataSets) : _dataSets(std::move(dataSets)) {}
    QPen cuttingLinePaint() const;
    QPen equidistantLinePaint() const;
    void paint(QPainter& canvas, QSizeF size);
    const RadarDataSets& dataSets() const { return _dataSets; }

private:
    RadarDataSets _dataSets;
};

// Places the title of axis `axisIndex` of `axisCount` just outside its spoke's tip: the first
// centred above, the one pointing down (even counts) centred below, the left half to the left
// and the right half to the right, 7 away.
class AxisTitleLayoutDelegate {
public:
    AxisTitleLayoutDelegate(int axisIndex, int axisCount, double titleInset)
        : _index(axisIndex), _count(axisCount), _inset(titleInset) {}
    // The title's top-left corner in an area of `size` for a title of `title`.
    QPointF getPositionForChild(QSizeF size, QSizeF title) const;

private:
    int _index;
    int _count;
    double _inset;
};

// A radar chart filling its box, the axis titles as child labels placed on every resize.
class RadarChartWidget : public QWidget {
    Q_OBJECT
public:
    explicit RadarChartWidget(RadarDataSets dataSets, QWidget* parent = nullptr);
    const QList<QLabel*>& titles() const { return _titles; }
    const RadarPainter& painter() const { return _painter; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeTitles();

    RadarPainter _painter;
    QList<QLabel*> _titles;
};

}  // namespace widgets
