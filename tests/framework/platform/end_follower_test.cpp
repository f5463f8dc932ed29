#include "framework/platform/end_follower.h"

#include <gtest/gtest.h>

#include <QScrollBar>
#include <QTest>

#include "support/run_task.h"

namespace {

using framework::EndFollower;
using testing_support::waitUntil;

class EndFollowerTest : public ::testing::Test {
protected:
    EndFollowerTest() : follower(&bar) {
        bar.setRange(0, 1000);
        bar.setValue(1000);
    }
    // What a wheel or a drag does: a slider action.
    void userScrollTo(int value) {
        bar.setSliderPosition(value);
        QCoreApplication::processEvents();
    }

    QScrollBar bar{Qt::Vertical};
    EndFollower follower;
};

TEST_F(EndFollowerTest, OnlyTheUsersScrollingChangesTheFollowFlag) {
    userScrollTo(1000 - 141);
    EXPECT_FALSE(follower.isFollowing());
    userScrollTo(1000 - 140);
    EXPECT_TRUE(follower.isFollowing());
    // Growth of the content moves the end away without the user: still following.
    bar.setRange(0, 5000);
    QCoreApplication::processEvents();
    EXPECT_TRUE(follower.isFollowing());
}

TEST_F(EndFollowerTest, ScrollingAwayDropsThePendingScroll) {
    bar.setRange(0, 1500);
    follower.scheduleScrollToEnd();
    EXPECT_TRUE(follower.isScrollPending());
    userScrollTo(200);
    EXPECT_FALSE(follower.isScrollPending());
    follower.scheduleScrollToEnd();
    EXPECT_FALSE(follower.isScrollPending());
    QTest::qWait(EndFollower::kThrottleMs * 2);
    EXPECT_EQ(bar.value(), 200);
}

// Requests faster than the throttle still end at the maximum of the last one, and a short
// distance is a jump, not a stay.
TEST_F(EndFollowerTest, ABurstOfRequestsEndsAtTheLatestMaximum) {
    for (int growth = 10; growth <= 90; growth += 10) {
        bar.setRange(0, 1000 + growth);
        follower.scheduleScrollToEnd();
    }
    ASSERT_TRUE(waitUntil([&] { return !follower.isScrollPending(); }));
    EXPECT_FALSE(follower.isAnimating());
    EXPECT_EQ(bar.value(), 1090);
}

TEST_F(EndFollowerTest, LongDistancesAnimateAndFollowANewMaximum) {
    bar.setRange(0, 1600);
    follower.scheduleScrollToEnd();
    ASSERT_TRUE(waitUntil([&] { return follower.isAnimating(); }));
    bar.setRange(0, 2000);
    follower.scrollToEnd();
    ASSERT_TRUE(waitUntil([&] { return !follower.isAnimating(); }));
    EXPECT_EQ(bar.value(), 2000);
}

TEST_F(EndFollowerTest, WithoutAnimationEveryDistanceJumps) {
    follower.setAnimated(false);
    bar.setRange(0, 1600);
    follower.scrollToEnd();
    EXPECT_FALSE(follower.isAnimating());
    EXPECT_EQ(bar.value(), 1600);
}

TEST_F(EndFollowerTest, NothingScrollsWhileNotFollowing) {
    follower.setFollowing(false);
    bar.setRange(0, 3000);
    follower.scheduleScrollToEnd();
    EXPECT_FALSE(follower.isScrollPending());
    follower.setFollowing(true);
    follower.scheduleScrollToEnd();
    ASSERT_TRUE(waitUntil([&] { return bar.value() == 3000; }));
}

}  // namespace
