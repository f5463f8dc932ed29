#include "widgets/charts/core/chart_view.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QPalette>
#include <QRegion>
#include <QVariantAnimation>
#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "chart_probe.h"

namespace {

using widgets::BarChartData;
using widgets::BarChartView;
using widgets::ChartView;
using widgets::LineChartData;
using widgets::LineChartView;

// The chart painted whole, and only its `window` painted as a scroll area exposes it (render
// draws the window at the image's origin).
std::pair<QImage, QImage> wholeAndWindow(ChartView& view, const QRect& window) {
    QImage whole(view.size(), QImage::Format_ARGB32_Premultiplied);
    whole.fill(Qt::white);
    view.render(&whole);
    QImage part(view.size(), QImage::Format_ARGB32_Premultiplied);
    part.fill(Qt::white);
    view.render(&part, QPoint(), QRegion(window));
    return {whole, part};
}

// Pixels of `whole` inside `window` that differ from `part` at the origin.
int differingPixels(const QImage& whole, const QImage& part, const QRect& window) {
    int differing = 0;
    for (int y = 0; y < window.height(); ++y) {
        for (int x = 0; x < window.width(); ++x) {
            if (whole.pixel(window.left() + x, window.top() + y) != part.pixel(x, y)) ++differing;
        }
    }
    return differing;
}

// Pixels of a data colour: the frame, grid and labels are grey.
int colouredPixels(const QImage& image, const QRect& within) {
    int coloured = 0;
    for (int y = within.top(); y <= within.bottom(); ++y) {
        for (int x = within.left(); x <= within.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.red() != c.green() || c.green() != c.blue()) ++coloured;
        }
    }
    return coloured;
}

struct WindowCase {
    const char* name;
    std::function<std::unique_ptr<ChartView>()> make;
};

TEST(ChartViewTest, AnExposedWindowOfAWideChartLooksAsInTheWholeChart) {
    const auto frame = [](auto& data, double maxX) {
        data.minX = 0;
        data.maxX = maxX;
        data.minY = 0;
        data.maxY = 100;
    };
    const std::vector<WindowCase> cases = {
        {"a curved line with dots and a fill",
         [&] {
             LineChartData data;
             frame(data, 199);
             widgets::LineChartBarData line;
             for (int i = 0; i < 200; ++i) line.spots.append(QPointF(i, (i * 37) % 90 + 5));
             line.color = Qt::blue;
             line.isCurved = true;
             line.gradientBelow = QColor(0, 0, 255, 80);
             data.lines = {line};
             return std::make_unique<LineChartView>(data);
         }},
        {"one segment spanning the window, neither end inside it",
         [&] {
             LineChartData data;
             frame(data, 10);
             widgets::LineChartBarData line;
             line.spots = {QPointF(0, 10), QPointF(10, 90)};
             line.color = Qt::red;
             line.width = 4;
             data.lines = {line};
             return std::make_unique<LineChartView>(data);
         }},
        {"spots out of x order",
         [&] {
             LineChartData data;
             frame(data, 10);
             widgets::LineChartBarData line;
             line.spots = {QPointF(10, 20), QPointF(0, 80), QPointF(5, 50)};
             line.color = Qt::darkGreen;
             data.lines = {line};
             return std::make_unique<LineChartView>(data);
         }},
        {"bars",
         [&] {
             BarChartData data;
             frame(data, 99);
             for (int g = 0; g < 100; ++g) {
                 widgets::BarChartGroupData group;
                 group.x = g;
                 group.rods = {{.fromY = 0, .toY = double(g % 90 + 5), .color = Qt::magenta}};
                 data.groups.append(group);
             }
             return std::make_unique<BarChartView>(data);
         }},
    };
    const QRect window(1400, 0, 300, 300);
    // 3,000 px wide the data is kept as a picture; 15,000 px wide it is painted a window at a
    // time.
    for (const int width : {3000, 15000}) {
        for (const WindowCase& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(width));
            const auto view = c.make();
            view->resize(width, 300);
            const auto [whole, part] = wholeAndWindow(*view, window);
            EXPECT_EQ(differingPixels(whole, part, window), 0);
            EXPECT_GT(colouredPixels(whole, window), 0) << "the window shows data";
        }
    }
}

LineChartData oneLine(QList<QPointF> spots) {
    LineChartData data;
    data.minY = 0;
    data.maxY = 100;
    data.lines.append({.spots = std::move(spots)});
    return data;
}

QImage rendered(QWidget& view) {
    QImage image(view.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    view.render(&image);
    return image;
}

LineChartData zigzag(int points, double phase) {
    LineChartData data;
    data.minX = 0;
    data.maxX = points - 1;
    data.minY = 0;
    data.maxY = 100;
    widgets::LineChartBarData line;
    for (int i = 0; i < points; ++i)
        line.spots.append(QPointF(i, std::fmod(i * 37 + phase, 90) + 5));
    line.color = Qt::blue;
    line.showDots = true;
    data.lines = {line};
    return data;
}

// An opaque line with round caps is stroked in pieces: it looks as the line stroked whole (a
// colour one level translucent is stroked whole): no gap or notch where pieces meet, only the
// antialiased edge of a few pixels a little apart, curved or straight.
TEST(ChartViewTest, ALineStrokedInPiecesLooksAsTheLineStrokedWhole) {
    for (const bool curved : {false, true}) {
        SCOPED_TRACE(curved ? "curved" : "straight");
        const auto render = [&](int alpha) {
            LineChartData data = zigzag(60, 0);
            data.lines[0].showDots = false;
            data.lines[0].isCurved = curved;
            data.lines[0].width = 3;
            data.lines[0].color = QColor(0, 0, 255, alpha);
            LineChartView view(data);
            view.resize(700, 300);
            return rendered(view);
        };
        const QImage pieces = render(255);
        const QImage whole = render(254);
        int line = 0;
        int apart = 0;
        int worst = 0;
        for (int y = 0; y < whole.height(); ++y) {
            for (int x = 0; x < whole.width(); ++x) {
                const QRgb w = whole.pixel(x, y);
                const int d = std::abs(qRed(w) - qRed(pieces.pixel(x, y)));
                line += qBlue(w) - qRed(w) > 30;
                apart += d > 8;
                worst = std::max(worst, d);
            }
        }
        EXPECT_GT(line, 2000) << "the line is drawn";
        EXPECT_LT(apart, line / 50);
        EXPECT_LE(worst, 96) << "a gap or notch would leave the background";
    }
}

// A curved line stays between the values it joins: a day of 0 between busier days does not dip
// below 0, and a level stretch after a rise does not bulge above it.
TEST(ChartViewTest, ACurvedLineDoesNotOvershootTheValuesItJoins) {
    LineChartData data;
    data.minX = 0;
    data.maxX = 6;
    data.minY = -50;
    data.maxY = 110;
    widgets::LineChartBarData line;
    line.spots = {QPointF(0, 0),  QPointF(1, 0),  QPointF(2, 60), QPointF(3, 0),
                  QPointF(4, 60), QPointF(5, 60), QPointF(6, 0)};
    line.color = Qt::blue;
    line.width = 2;
    line.isCurved = true;
    line.showDots = false;
    data.lines = {line};
    LineChartView view(data);
    view.resize(700, 400);
    const QImage image = rendered(view);
    const double zero = view.spotPoint(0, 0).y();
    const double sixty = view.spotPoint(0, 2).y();
    // Half the pen and its antialiased edge.
    const double reach = line.width / 2 + 1.5;
    int above = 0;
    int below = 0;
    int drawn = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = image.pixel(x, y);
            if (qBlue(c) - qRed(c) <= 30) continue;
            ++drawn;
            above += y < sixty - reach;
            below += y > zero + reach;
        }
    }
    EXPECT_GT(drawn, 500) << "the line is drawn";
    EXPECT_EQ(below, 0) << "the curve dips below 0";
    EXPECT_EQ(above, 0) << "the curve bulges above 60";
}

// A chart keeps its painted data between paints: what it paints after a change of the data, its
// size or a transition's step must be what a chart made anew with that state paints.
TEST(ChartViewTest, TheKeptDataPictureFollowsTheDataTheSizeAndTheTransition) {
    LineChartView line(zigzag(40, 0));
    line.resize(400, 200);
    const QImage before = rendered(line);
    EXPECT_EQ(rendered(line), before) << "an unchanged chart paints the same";

    line.setData(zigzag(40, 30));
    LineChartView fresh(zigzag(40, 30));
    fresh.resize(400, 200);
    EXPECT_NE(rendered(line), before);
    EXPECT_EQ(rendered(line), rendered(fresh)) << "new data";

    line.resize(500, 240);
    fresh.resize(500, 240);
    EXPECT_EQ(rendered(line), rendered(fresh)) << "a new size";

    line.setTransitionDuration(100);
    line.setData(zigzag(40, 60));
    const QImage start = rendered(line);
    line.transition()->setCurrentTime(50);
    const QImage halfway = rendered(line);
    EXPECT_NE(halfway, start) << "each step of a transition";
    line.transition()->setCurrentTime(100);
    fresh.setData(zigzag(40, 60));
    EXPECT_EQ(rendered(line), rendered(fresh)) << "the transition's end";

    const auto bars = [](double height) {
        BarChartData data;
        data.minX = 0;
        data.maxX = 9;
        data.minY = 0;
        data.maxY = 100;
        for (int g = 0; g < 10; ++g) {
            widgets::BarChartGroupData group;
            group.x = g;
            group.rods = {{.fromY = 0, .toY = height + g, .color = Qt::magenta}};
            data.groups.append(group);
        }
        return data;
    };
    BarChartView bar(bars(20));
    bar.resize(400, 200);
    const QImage low = rendered(bar);
    bar.setData(bars(70));
    BarChartView freshBar(bars(70));
    freshBar.resize(400, 200);
    EXPECT_NE(rendered(bar), low);
    EXPECT_EQ(rendered(bar), rendered(freshBar)) << "new bars";
}

TEST(ChartViewTest, ALineTransitionMovesSpotsLinearlyFromWhereTheyAreDrawn) {
    LineChartView view(oneLine({{0, 10}, {1, 20}}));
    EXPECT_EQ(view.transition(), nullptr) << "no transition unless asked for";
    view.setData(oneLine({{0, 30}, {1, 40}}));
    EXPECT_EQ(view.shownData().lines[0].spots[0], QPointF(0, 30)) << "at once";

    view.setTransitionDuration(150);
    view.setData(oneLine({{0, 90}, {1, 40}, {2, 60}}));
    ASSERT_NE(view.transition(), nullptr);
    EXPECT_EQ(view.transition()->duration(), 150);
    EXPECT_EQ(view.data().lines[0].spots[0], QPointF(0, 90)) << "the data is the new data";
    EXPECT_EQ(view.shownData().lines[0].spots[0], QPointF(0, 30)) << "drawn where it was";
    view.transition()->setCurrentTime(75);
    EXPECT_EQ(view.shownData().lines[0].spots[0], QPointF(0, 60));
    EXPECT_EQ(view.shownData().lines[0].spots[1], QPointF(1, 40));
    EXPECT_EQ(view.shownData().lines[0].spots[2], QPointF(2, 60)) << "a new spot stands still";

    // A change mid-way starts from the spots as drawn.
    view.setData(oneLine({{0, 0}}));
    EXPECT_EQ(view.shownData().lines[0].spots[0], QPointF(0, 60));
    view.transition()->setCurrentTime(150);
    EXPECT_EQ(view.shownData().lines[0].spots, (QList<QPointF>{{0, 0}}));

    view.setTransitionDuration(0);
    EXPECT_EQ(view.transition(), nullptr);
}

// Pixels of the tooltip's cyan (the grey frame and the white page are not).
int cyanPixels(const QImage& image, const QRect& within) {
    int cyan = 0;
    for (int y = within.top(); y <= within.bottom(); ++y) {
        for (int x = within.left(); x <= within.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.red() < 150 && c.green() - c.red() > 60 && c.blue() - c.red() > 60) ++cyan;
        }
    }
    return cyan;
}

TEST(ChartViewTest, ATallBarsTooltipStandsAboveTheChartWhereTheWindowHasRoom) {
    const QColor cyan(0x00, 0xBC, 0xD4);
    BarChartData data;
    data.minY = 0;
    data.maxY = 100;
    widgets::BarChartGroupData group;
    group.rods = {{.fromY = 0, .toY = 99, .color = cyan}};
    data.groups.append(group);
    data.tooltip.background = Qt::transparent;
    data.tooltipItem = [cyan](int, int) {
        return std::optional<widgets::ChartTooltipItem>({"99", cyan, 15, false});
    };
    QWidget window;
    window.setAutoFillBackground(true);
    window.setPalette(QPalette(Qt::white));
    window.resize(240, 240);
    auto* chart = new BarChartView(data, &window);
    chart->setGeometry(0, 120, 240, 120);
    window.show();
    const QRectF bar = chart->rodRect(0, 0);
    health_test::pointer(chart, QEvent::MouseMove, bar.center());
    const QRect above(0, 0, 240, 120);
    // Below the bar's top it would be cyan on cyan.
    EXPECT_GT(cyanPixels(window.grab().toImage(), above), 0);

    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(chart, &leave);
    EXPECT_EQ(cyanPixels(window.grab().toImage(), above), 0) << "gone with the pointer";
}

}  // namespace
