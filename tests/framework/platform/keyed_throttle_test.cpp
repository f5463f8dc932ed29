#include "framework/platform/keyed_throttle.h"

#include <gtest/gtest.h>

#include "framework/core/clock.h"

namespace {

using framework::Clock;
using framework::KeyedThrottle;

TEST(KeyedThrottleTest, DropsActionsInsideTheWindowOfTheOneThatRan) {
    KeyedThrottle::reset();
    const QDateTime start = QDateTime::fromMSecsSinceEpoch(1'700'000'000'000);
    Clock::setFixed(start);
    int ran = 0;
    const auto count = [&] { ++ran; };
    EXPECT_TRUE(KeyedThrottle::run("userAction", 500, count));
    Clock::setFixed(start.addMSecs(499));
    EXPECT_FALSE(KeyedThrottle::run("userAction", 500, count));
    // Another key has its own window.
    EXPECT_TRUE(KeyedThrottle::run("other", 500, count));
    // The dropped action did not extend the window, and nothing runs later on its behalf.
    Clock::setFixed(start.addMSecs(500));
    EXPECT_EQ(ran, 2);
    EXPECT_TRUE(KeyedThrottle::run("userAction", 1000, count));
    Clock::setFixed(start.addMSecs(1400));
    EXPECT_FALSE(KeyedThrottle::run("userAction", 500, count));
    EXPECT_EQ(ran, 3);
    Clock::setFixed(std::nullopt);
    KeyedThrottle::reset();
}

}  // namespace
