#include "widgets/charts/radar/radar_chart_widget.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QLabel>
#include <QPainter>

namespace {

namespace w = widgets;

void expectNear(QPointF actual, QPointF expected, const char* what) {
    EXPECT_NEAR(actual.x(), expected.x(), 1e-9) << what;
    EXPECT_NEAR(actual.y(), expected.y(), 1e-9) << what;
}

TEST(RadarChartTest, TitlesSitOutsideTheirSpokesTips) {
    expectNear(w::toRectangularPoint({150, 100}, 72, 0), {150, 28}, "up");
    expectNear(w::toRectangularPoint({150, 100}, 72, 90), {78, 100}, "counter-clockwise");
    const QSizeF area(300, 200);
    const QSizeF title(40, 20);
    const struct {
        int index, count;
        QPointF corner;
    } cases[] = {
        {0, 4, {130, 8}},    // centred above (150, 28)
        {1, 4, {31, 90}},    // left of (78, 100), ending 7 before it
        {2, 4, {130, 174}},  // centred 2 below (150, 172)
        {3, 4, {229, 90}},   // right of (222, 100)
        {0, 1, {130, 8}},
    };
    for (const auto& c : cases) {
        const QPointF at =
            w::AxisTitleLayoutDelegate(c.index, c.count, 28).getPositionForChild(area, title);
        EXPECT_NEAR(at.x(), c.corner.x(), 1e-9) << c.index << "/" << c.count;
        EXPECT_NEAR(at.y(), c.corner.y(), 1e-9) << c.index << "/" << c.count;
    }
    // Five axes: none below; 1 and 2 on the left, 3 and 4 on the right.
    for (int i = 1; i < 5; ++i) {
        const QPointF tip = w::toRectangularPoint({150, 100}, 72, 72.0 * i);
        const QPointF at = w::AxisTitleLayoutDelegate(i, 5, 28).getPositionForChild(area, title);
        EXPECT_NEAR(at.y(), tip.y() - 10, 1e-9) << i;
        EXPECT_NEAR(at.x(), i < 3 ? tip.x() - 47 : tip.x() + 7, 1e-9) << i;
    }
}

QImage paintOf(const w::RadarDataSets& sets, QSize size = {300, 300}) {
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    w::RadarPainter(sets).paint(p, QSizeF(size));
    return image;
}

TEST(RadarChartTest, VerticesFollowValuesWithoutClamping) {
    w::RadarDataSets sets;
    sets.axes = {{"a", 0, 100}, {"b", 0, 100}, {"c", 50, 50}, {"d", 0, 100}};
    sets.equidistantLineStyle = {5, 1, QColor(0, 0, 0, 0)};
    sets.cuttingLineStyle = {1, QColor(0, 0, 0, 0)};
    sets.polygonStyle = {1, 4};
    // a at half the radius, b beyond the outer ring, c on the ring whatever its value, d missing.
    sets.polygons = {{"得分", {50, 120, 7}, Qt::blue, false}};
    const QImage image = paintOf(sets);
    const QPointF c(150, 150);
    const double r = 150 - 28;
    for (QPointF vertex :
         {w::toRectangularPoint(c, r / 2, 0), w::toRectangularPoint(c, r * 1.2, 90),
          w::toRectangularPoint(c, r, 180), c}) {
        EXPECT_EQ(image.pixelColor(vertex.toPoint()), QColor(Qt::blue))
            << vertex.x() << "," << vertex.y();
    }
    EXPECT_EQ(image.pixelColor(w::toRectangularPoint(c, r, 0).toPoint()), QColor(Qt::white));

    // The painter keeps where it put each vertex.
    w::RadarPainter painter(sets);
    QImage again(300, 300, QImage::Format_ARGB32);
    QPainter p(&again);
    painter.paint(p, QSizeF(300, 300));
    const QList<QPointF> vertices = painter.dataSets().polygons[0].vertices;
    ASSERT_EQ(vertices.size(), 4);
    EXPECT_EQ(vertices[0], w::toRectangularPoint(c, r / 2, 0));
    EXPECT_EQ(vertices[3], c);
}

TEST(RadarChartTest, NoAxesPaintNothingAndTitlesAreChildLabels) {
    w::RadarDataSets empty;  // one axis is no radar either
    empty.axes = {{"a", 0, 10}};
    empty.polygons = {{"x", {1}, Qt::red, false}};
    const QImage blank = paintOf(empty, {100, 80});
    for (int y = 0; y < blank.height(); ++y) {
        for (int x = 0; x < blank.width(); ++x) ASSERT_EQ(blank.pixel(x, y), qRgb(255, 255, 255));
    }
    w::RadarDataSets sets;
    sets.axes = {{"逻辑", 0, 100}, {"记忆", 0, 100}, {"注意", 0, 100}};
    w::RadarChartWidget chart(sets);
    chart.resize(400, 300);
    chart.show();
    ASSERT_EQ(chart.titles().size(), 3);
    EXPECT_EQ(chart.titles()[0]->text(), "逻辑");
    const QLabel* top = chart.titles()[0];
    EXPECT_NEAR(top->geometry().bottom() + 1, 300 / 2 - (300 / 2 - 28), 1);  // just above the tip
    EXPECT_LT(chart.titles()[1]->geometry().right(), 200);
    EXPECT_GT(chart.titles()[2]->geometry().left(), 200);
}

}  // namespace
