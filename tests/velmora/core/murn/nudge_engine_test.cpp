#include "velmora/core/murn/nudge_engine.h"

#include <gtest/gtest.h>

#include "support/log_capture.h"

namespace velmora {
namespace {

TEST(NudgeEngineTest, CountsTurnsPastTheThresholdAndOnlyLogs) {
    NudgeEngine engine;
    testing_support::LogCapture log;
    for (int i = 0; i < 12; ++i) engine.onUserTurn();
    EXPECT_EQ(engine.userTurnCount(), 12);
    EXPECT_EQ(engine.memoryNudgeInterval(), 10);
    EXPECT_TRUE(log.contains("NudgeEngine: user turn — turns=12/10"));
    EXPECT_EQ(log.lines().size(), 12);
    engine.onToolIteration();
    EXPECT_TRUE(log.contains("NudgeEngine: tool iter — iters=1/10"));
    EXPECT_TRUE(engine.enabled());
}

TEST(NudgeEngineTest, EachToolResetsItsOwnCounter) {
    NudgeEngine engine;
    for (int i = 0; i < 3; ++i) {
        engine.onUserTurn();
        engine.onToolIteration();
    }
    testing_support::LogCapture log;
    engine.onMemoryToolUsed();
    EXPECT_EQ(engine.userTurnCount(), 0);
    EXPECT_EQ(engine.toolIterationCount(), 3);
    EXPECT_TRUE(log.contains("NudgeEngine: memory tool used — turns reset"));

    engine.onUserTurn();
    engine.onSkillManageToolUsed();
    EXPECT_EQ(engine.userTurnCount(), 1);
    EXPECT_EQ(engine.toolIterationCount(), 0);
    EXPECT_TRUE(log.contains("NudgeEngine: skill_manage tool used — iters reset"));

    engine.onToolIteration();
    engine.resetForSession();
    EXPECT_EQ(engine.userTurnCount(), 0);
    EXPECT_EQ(engine.toolIterationCount(), 0);
    EXPECT_TRUE(log.contains("NudgeEngine: session reset"));
}

}  // namespace
}  // namespace velmora
