#include "widgets/charts/core/chart_view.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QRegion>
#include <functional>
#include <memory>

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
    for (const WindowCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto view = c.make();
        view->resize(3000, 300);
        const auto [whole, part] = wholeAndWindow(*view, window);
        EXPECT_EQ(differingPixels(whole, part, window), 0);
        EXPECT_GT(colouredPixels(whole, window), 0) << "the window shows data";
    }
}

}  // namespace
