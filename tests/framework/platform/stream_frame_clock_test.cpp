#include "framework/platform/stream_frame_clock.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

namespace {

using framework::StreamFrameClock;

TEST(StreamFrameClockTest, GrowthWaitsForTheStreamFrameAndPromptChangesDoNot) {
    StreamFrameClock clock;
    EXPECT_FALSE(clock.isPending());
    EXPECT_EQ(clock.dueIn(), -1);

    // The first growth after a quiet spell is drawn in the next short frame.
    clock.markGrowth();
    ASSERT_TRUE(clock.isPending());
    EXPECT_LE(clock.dueIn(), StreamFrameClock::kFrameMs);
    clock.takeFrame();
    EXPECT_FALSE(clock.isPending());

    // Growth right after growth drawn waits out the stream frame.
    QElapsedTimer sinceDrawn;
    sinceDrawn.start();
    clock.markGrowth();
    const int due = clock.dueIn();
    EXPECT_LE(due, StreamFrameClock::kStreamFrameMs);
    EXPECT_GE(due, StreamFrameClock::kStreamFrameMs - int(sinceDrawn.elapsed()) - 1);
    // More growth joins that frame; a prompt change brings it forward.
    clock.markGrowth();
    EXPECT_LE(clock.dueIn(), due);
    clock.markPrompt();
    EXPECT_LE(clock.dueIn(), StreamFrameClock::kFrameMs);
    clock.takeFrame();

    // A frame that drew no growth does not make the next growth wait.
    clock.markPrompt();
    clock.takeFrame();
    QTest::qWait(StreamFrameClock::kStreamFrameMs);
    clock.markPrompt();
    clock.takeFrame();
    clock.markGrowth();
    EXPECT_LE(clock.dueIn(), StreamFrameClock::kFrameMs);
    clock.takeFrame();
}

TEST(StreamFrameClockTest, AFastStreamIsDrawnAtMostTenTimesASecondOnePerFrame) {
    StreamFrameClock clock;
    int frames = 0;
    QObject::connect(&clock, &StreamFrameClock::due, &clock, [&] {
        ++frames;
        clock.takeFrame();
    });
    // Pieces every 5 ms for 450 ms: a timer that comes late only draws fewer frames.
    QTimer pieces;
    QObject::connect(&pieces, &QTimer::timeout, &clock, [&] { clock.markGrowth(); });
    pieces.start(5);
    QElapsedTimer running;
    running.start();
    QTest::qWait(450);
    pieces.stop();
    const qint64 ran = running.elapsed();
    QSignalSpy last(&clock, &StreamFrameClock::due);
    if (clock.isPending()) {
        ASSERT_TRUE(last.wait(2 * StreamFrameClock::kStreamFrameMs));
    }
    EXPECT_GE(frames, 1);
    EXPECT_LE(frames, ran / StreamFrameClock::kStreamFrameMs + 2);
    EXPECT_FALSE(clock.isPending());
}

}  // namespace
