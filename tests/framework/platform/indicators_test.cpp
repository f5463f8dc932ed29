#include <gtest/gtest.h>

#include "framework/platform/bouncing_dots.h"
#include "framework/platform/percent_ring.h"
#include "support/print_to.h"
#include "support/run_task.h"

namespace {

TEST(PercentRingTest, DrawsTheArcOnlyForItsFraction) {
    framework::PercentRing ring(12, 5);
    ring.setColors(Qt::lightGray, Qt::blue);
    ring.setPercent(0.25);
    const QImage quarter = ring.grab().toImage();
    const int c = ring.width() / 2;
    // Top right quadrant drawn in the progress colour, bottom left only in the background.
    EXPECT_EQ(quarter.pixelColor(c + 8, c - 9).blue(), 255);
    EXPECT_NE(quarter.pixelColor(c - 9, c + 8), QColor(Qt::blue));
    ring.setPercent(3);
    EXPECT_EQ(ring.percent(), 1.0);
    ring.setPercent(-1);
    EXPECT_EQ(ring.percent(), 0.0);
}

TEST(BouncingDotsTest, DotsRiseInTurn) {
    framework::BouncingDots dots(Qt::blue, 34, 300);
    dots.show();
    double highest[3] = {0, 0, 0};
    testing_support::waitUntil(
        [&] {
            for (int i = 0; i < 3; ++i) highest[i] = std::max(highest[i], dots.lift(i));
            return highest[0] > 0.9 && highest[1] > 0.9 && highest[2] > 0.9;
        },
        std::chrono::seconds(3));
    for (double h : highest) EXPECT_GT(h, 0.9);
}

}  // namespace
