#include "client/features/creative/widgets/preview_device_frame.h"

#include <gtest/gtest.h>

#include <QLabel>

#include "support/run_task.h"

namespace {

using client::DesktopPreviewGeometry;
using client::PhonePreviewGeometry;

struct PhoneCase {
    const char* name;
    double width;
    double height;
    PhonePreviewGeometry expected;
};

TEST(PhonePreviewGeometryTest, TheScreenFitsThePaneAndNeverGrowsPastItsDevice) {
    const double tallScreen = 852.0 * 188 / 393;
    const double shortScreen = (400.0 - 28 - 20) * 393 / 852;
    const PhoneCase cases[] = {
        {"empty pane", 0, 0, {0, 0, 12, 20}},
        {"pane smaller than the margins", 30, 20, {0, 0, 12, 20}},
        {"negative pane", -50, -80, {0, 0, 12, 20}},
        {"huge pane", 5000, 5000, {393, 852, 405, 872}},
        {"narrow pane", 236, 2000, {188, tallScreen, 200, tallScreen + 20}},
        {"low pane", 1000, 400, {shortScreen, 352, shortScreen + 12, 372}},
    };
    for (const PhoneCase& c : cases) {
        const PhonePreviewGeometry g = PhonePreviewGeometry::forAvailable(c.width, c.height);
        EXPECT_DOUBLE_EQ(g.screenWidth, c.expected.screenWidth) << c.name;
        EXPECT_DOUBLE_EQ(g.screenHeight, c.expected.screenHeight) << c.name;
        EXPECT_DOUBLE_EQ(g.frameWidth, c.expected.frameWidth) << c.name;
        EXPECT_DOUBLE_EQ(g.frameHeight, c.expected.frameHeight) << c.name;
        EXPECT_LE(g.screenWidth, 393) << c.name;
        EXPECT_LE(g.screenHeight, 852) << c.name;
        EXPECT_GE(g.screenWidth, 0) << c.name;
        EXPECT_GE(g.screenHeight, 0) << c.name;
    }
}

TEST(DesktopPreviewGeometryTest, TheBoxLeavesItsMarginAndTheStandBelowTheMonitor) {
    struct Case {
        const char* name;
        double width;
        double height;
        DesktopPreviewGeometry expected;
    };
    const Case cases[] = {
        {"window pane", 736, 636, {700, 600, 579}},
        {"pane within the margin", 20, 30, {0, 0, 0}},
        {"box lower than the stand", 200, 50, {164, 14, 0}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DesktopPreviewGeometry::forAvailable(c.width, c.height), c.expected) << c.name;
    }
}

TEST(PreviewDeviceFrameTest, AResizeMovesTheDeviceToItsNewSizeAndKeepsTheScreenInside) {
    auto* screen = new QLabel("卡片");
    client::PhonePreviewFrame frame(screen);
    frame.resize(600, 900);
    frame.show();
    const auto first = PhonePreviewGeometry::forAvailable(600, 900);
    EXPECT_EQ(frame.deviceSize(), QSizeF(first.frameWidth, first.frameHeight))
        << "the first size is taken without a move";

    frame.resize(300, 500);
    const auto second = PhonePreviewGeometry::forAvailable(300, 500);
    const QSizeF target(second.frameWidth, second.frameHeight);
    EXPECT_EQ(frame.targetSize(), target);
    ASSERT_TRUE(testing_support::waitUntil([&] { return frame.deviceSize() == target; }));
    EXPECT_NEAR(screen->width(), second.screenWidth, 1);
    EXPECT_NEAR(screen->height(), second.screenHeight, 1);
    EXPECT_TRUE(frame.rect().contains(screen->geometry()))
        << frame.width() << "x" << frame.height() << " " << screen->x() << "," << screen->y() << " "
        << screen->width() << "x" << screen->height();
}

}  // namespace
