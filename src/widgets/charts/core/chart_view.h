#pragma once

#include <QImage>
#include <QPainter>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

#include "widgets/charts/core/chart_data.h"

class QVariantAnimation;

namespace widgets {

// The lines of a tooltip and the point it is anchored to.
struct ChartTooltip {
    QList<ChartTooltipItem> items;
    QPointF anchor;
};

// The frame of a chart: the plot area inside the reserved label bands, grid, border, side
// labels and axis names, an extra line, and a tooltip at the touched element on hover and press
// (never a window of its own): above the element, where it may reach out of the chart over what
// stands above it in the window (a tall bar leaves no room inside), else below it. The plot and
// its label bands lie
// inside the widget's contents margins; turned bottom labels may reach into them, and value
// labels at the ends of the axis are kept inside the widget. Subclasses paint the data and
// hit-test it. Only a line chart animates (its optional transition). A chart whose data layer
// depends on its data alone keeps that layer as a picture, so that a hover's tooltip or an
// expose copies it instead of stroking every spot again. UI thread.
class ChartView : public QWidget {
    Q_OBJECT
public:
    // Told of every pointer event with what it hit (empty when nothing, always on Exit).
    using TouchCallback = std::function<void(ChartTouchEvent, const ChartTouch&)>;
    void setTouchCallback(TouchCallback callback) { _onTouch = std::move(callback); }
    // The chart's own text for an axis value: whole numbers without decimals, others with one.
    static QString valueText(double value);
    // A round step (1, 2 or 5 times a power of ten) giving about `count` steps over the span.
    static double niceInterval(double from, double to, int count = 5);
    // The plot area in widget coordinates.
    QRectF plotRect() const;
    // A bottom label as drawn: its axis value, the x it stands at and its text. Turned labels
    // too close to fit side by side are thinned to every second or third one.
    struct BottomLabel {
        double value;
        double x;
        QString text;
    };
    QList<BottomLabel> bottomLabels() const;
    // The element under a point, as the last hover or press found it.
    const ChartTouch& touched() const { return _touched; }
    // Hit-tests a point as a hover would; emits nothing.
    virtual ChartTouch hitTest(QPointF point) const = 0;

    ~ChartView() override;

protected:
    explicit ChartView(QWidget* parent);
    virtual const ChartFrameData& frame() const = 0;
    // Paints the data over `plot`; what lies wholly outside `exposed` may be left out.
    virtual void paintData(QPainter& p, const QRectF& plot, const QRectF& exposed) const = 0;
    virtual std::optional<ChartTooltip> tooltipFor(const ChartTouch& touch) const = 0;
    double xToPixel(double x, const QRectF& plot) const;
    double yToPixel(double y, const QRectF& plot) const;
    // Where the bottom label of an x value stands.
    virtual double bottomLabelX(double value, const QRectF& plot) const;
    // True when paintData draws from the data and the plot alone (nothing touched, no widget
    // state): its picture is then kept until dataChanged(), another plot area or pixel ratio.
    virtual bool keepsDataPicture() const { return false; }
    // What paintData draws changed: the kept picture is dropped and the chart painted again.
    void dataChanged();

    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    // A tooltip laid out: its box in the chart's coordinates (above the chart when its top is
    // negative) and the height of each item's text.
    struct TooltipLayout {
        ChartTooltip tip;
        QRectF box;
        QList<double> lineHeights;
        double textWidth = 0;
    };
    void touchAt(ChartTouchEvent event, QPointF point);
    void paintFrame(QPainter& p, const QRectF& plot) const;
    QList<BottomLabel> bottomLabels(const QRectF& plot) const;
    std::optional<TooltipLayout> tooltipLayout() const;
    void paintTooltip(QPainter& p, const TooltipLayout& layout) const;
    // Shows the tooltip that reaches out of the chart on a layer over the window, or hides it.
    void placeTooltipLayer();
    // Copies the kept data picture over `area` (painting it first when it is stale); false when
    // the chart keeps none or the area is too large to keep, so the data is painted directly.
    bool paintDataPicture(QPainter& p, const QRectF& plot, const QRectF& area);

    struct DataPicture {
        QImage image;
        QRect area;
        QRectF plot;
        quint64 revision = 0;
    };

    ChartTouch _touched{};
    TouchCallback _onTouch{};
    DataPicture _picture{};
    quint64 _dataRevision = 1;
    QPointer<QWidget> _tooltipLayer;
};

// Bars in groups. The data is replaced whole by setData.
class BarChartView : public ChartView {
    Q_OBJECT
public:
    explicit BarChartView(BarChartData data = {}, QWidget* parent = nullptr);
    void setData(BarChartData data);
    const BarChartData& data() const { return _data; }
    ChartTouch hitTest(QPointF point) const override;
    // The bar's rectangle in widget coordinates.
    QRectF rodRect(int group, int rod) const;

protected:
    const ChartFrameData& frame() const override { return _data; }
    void paintData(QPainter& p, const QRectF& plot, const QRectF& exposed) const override;
    std::optional<ChartTooltip> tooltipFor(const ChartTouch& touch) const override;
    double bottomLabelX(double value, const QRectF& plot) const override;
    bool keepsDataPicture() const override { return true; }

private:
    QRectF rodRect(int group, int rod, const QRectF& plot) const;
    // The x of group i's centre and the distance between neighbouring centres.
    double groupCenter(int group, const QRectF& plot) const;
    double groupStep(const QRectF& plot) const;
    double groupWidth(int group) const;
    BarChartData _data;
    double _widest = 0;  // the widest group, for packed alignments
};

// Lines through spots, straight or curved, with dots.
class LineChartView : public ChartView {
    Q_OBJECT
public:
    explicit LineChartView(LineChartData data = {}, QWidget* parent = nullptr);
    // With a transition, the spots move linearly from where they are drawn to the new data.
    void setData(LineChartData data);
    const LineChartData& data() const { return _data; }
    // A linear transition of the spots over `ms` at each setData; 0 (the default) shows new
    // data at once.
    void setTransitionDuration(int ms);
    // The running transition, null without one.
    QVariantAnimation* transition() const { return _transition; }
    // The lines as drawn now.
    const LineChartData& shownData() const { return _shown; }
    ChartTouch hitTest(QPointF point) const override;
    QPointF spotPoint(int line, int spot) const;

protected:
    const ChartFrameData& frame() const override { return _shown; }
    void paintData(QPainter& p, const QRectF& plot, const QRectF& exposed) const override;
    std::optional<ChartTooltip> tooltipFor(const ChartTouch& touch) const override;
    bool keepsDataPicture() const override { return true; }

private:
    void showTransitionAt(double progress);

    LineChartData _data;
    LineChartData _shown;
    QList<QList<QPointF>> _from;
    QVariantAnimation* _transition = nullptr;
};

}  // namespace widgets
