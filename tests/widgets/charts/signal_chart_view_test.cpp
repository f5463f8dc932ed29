// The long-signal chart and its shared zoom: the window a zoom and a pan leave, charts that
// follow one controller together, the nearest point by x, and a million points drawn as the
// span of each pixel column.
#include "widgets/charts/core/signal_chart_view.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QSignalSpy>
#include <cmath>

#include "widgets/charts/core/chart_zoom_controller.h"

namespace {

using widgets::ChartZoomController;
using widgets::SignalChartData;
using widgets::SignalChartView;

TEST(ChartZoomControllerTest, ZoomKeepsTheAnchorAndStaysInsideItsLimits) {
    ChartZoomController zoom;
    QSignalSpy changed(&zoom, &ChartZoomController::changed);
    zoom.zoomBy(4, 0.5);
    EXPECT_EQ(zoom.scale(), 1) << "the largest scale is 1 until set";
    EXPECT_EQ(changed.size(), 0);

    zoom.setMaxScale(8);
    zoom.zoomBy(4, 0.5);
    const auto [from, to] = zoom.window(0, 1000);
    EXPECT_DOUBLE_EQ(from, 375);
    EXPECT_DOUBLE_EQ(to, 625) << "the middle stays the middle";

    const struct {
        double factor;
        double anchor;
        double scale;
    } steps[] = {{10, 0, 8}, {0.01, 1, 1}, {0, 0.5, 1}, {NAN, 0.5, 1}};
    for (const auto& s : steps) {
        zoom.zoomBy(s.factor, s.anchor);
        EXPECT_EQ(zoom.scale(), s.scale) << s.factor;
        const auto [a, b] = zoom.window(0, 1000);
        EXPECT_GE(a, 0);
        EXPECT_LE(b, 1000 + 1e-9);
    }

    zoom.zoomBy(2, 0);
    zoom.panBy(10);
    EXPECT_DOUBLE_EQ(zoom.window(0, 1000).second, 1000) << "a pan stops at the end";
    zoom.panBy(-10);
    EXPECT_DOUBLE_EQ(zoom.window(0, 1000).first, 0);
    zoom.setMaxScale(0.5);
    EXPECT_EQ(zoom.scale(), 1) << "a smaller limit shrinks the scale in use";
}

SignalChartData signalOf(qsizetype count, double minX = 0) {
    SignalChartData data;
    QList<QPointF> points;
    points.reserve(count);
    for (qsizetype i = 0; i < count; ++i) {
        points.append(QPointF(minX + double(i), std::sin(double(i) / 50.0)));
    }
    data.series = {{points, Qt::darkGreen, 1}};
    data.minX = minX;
    data.maxX = minX + double(count - 1);
    data.minY = -1.2;
    data.maxY = 1.2;
    data.grid.vertical = false;
    return data;
}

TEST(SignalChartViewTest, ChartsOfOneControllerShowTheSameWindow) {
    ChartZoomController zoom;
    zoom.setMaxScale(100);
    SignalChartView a(signalOf(1000), &zoom);
    SignalChartView b(signalOf(1000), &zoom);
    for (SignalChartView* view : {&a, &b}) view->resize(400, 200);
    zoom.zoomBy(10, 0.5);
    // Touching the middle of each plot finds the same point.
    const auto middle = [](SignalChartView& view) {
        const QRectF plot = view.plotRect();
        return view.hitTest(plot.center()).spots;
    };
    ASSERT_FALSE(middle(a).isEmpty());
    EXPECT_EQ(middle(a), middle(b));
    EXPECT_NEAR(middle(a)[0].second, 500, 2);
}

TEST(SignalChartViewTest, NearestIndexByBinarySearch) {
    const QList<QPointF> points{{0, 0}, {10, 0}, {20, 0}, {30, 0}};
    const struct {
        double x;
        int index;
    } cases[] = {{-5, 0}, {0, 0}, {4, 0}, {5, 0}, {6, 1}, {24, 2}, {29, 3}, {100, 3}};
    for (const auto& c : cases)
        EXPECT_EQ(SignalChartView::nearestIndex(points, c.x), c.index) << c.x;
    EXPECT_EQ(SignalChartView::nearestIndex({}, 3), -1);
}

TEST(SignalChartViewTest, AMillionPointsPaintAsTheSpanOfEachColumn) {
    SignalChartView view(signalOf(1'000'000));
    view.resize(600, 240);
    QImage image(view.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    view.render(&image);
    // A sine of 50-sample periods crowds every column: each one is inked from top to bottom.
    const QRect plot = view.plotRect().toRect().adjusted(2, 2, -2, -2);
    int inked = 0;
    for (int x = plot.left(); x < plot.right(); ++x) {
        int dark = 0;
        for (int y = plot.top(); y < plot.bottom(); ++y) {
            if (qGray(image.pixel(x, y)) < 200) ++dark;
        }
        if (dark > plot.height() / 2) ++inked;
    }
    EXPECT_GT(inked, plot.width() * 9 / 10);
}

}  // namespace
