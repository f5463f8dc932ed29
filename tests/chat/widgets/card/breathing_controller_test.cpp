// The breathing clock read at set times, driven through start, pause and reset, and its dot ring
// painted into an image.
#include "chat/widgets/card/breathing_controller.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>
#include <cmath>
#include <limits>

#include "framework/constants/app_colors.h"

namespace {

using chat::BreathingController;
using models::BreathStageData;

BreathStageData stage(const char* type, const char* position, qint64 seconds) {
    BreathStageData s;
    s.type = QString::fromUtf8(type);
    s.position = QString::fromUtf8(position);
    s.seconds = seconds;
    return s;
}

QList<BreathStageData> fourSevenEight() {
    return {stage("inhale", "nose", 4), stage("hold", "nose", 7), stage("exhale", "mouth", 8)};
}

struct TimePoint {
    int msecs;
    int index;
    double progress;
    const char* text;
    double scale;
};

TEST(BreathingControllerTest, StageProgressTextAndScaleFollowTheClock) {
    BreathingController controller;
    controller.initialize(fourSevenEight());
    const TimePoint points[] = {
        {2000, 0, 0.5, "鼻子吸气", 1.5},
        {4000, 0, 1.0, "鼻子吸气", 2.0},  // a boundary belongs to the earlier stage
        {5500, 1, 1.0 - 5.5 / 7.0, "屏息", 2.0},
        {15000, 2, 0.5, "嘴巴呼气", 1.5},
        {19000 + 2000, 0, 0.5, "鼻子吸气", 1.5},  // the second cycle
    };
    for (const auto& p : points) {
        SCOPED_TRACE(p.msecs);
        controller.setCurrentTime(p.msecs);
        EXPECT_EQ(controller.currentIndex(), p.index);
        EXPECT_NEAR(controller.progress(), p.progress, 1e-9);
        EXPECT_EQ(controller.currentPhaseText(controller.currentStepPrefix()),
                  QString::fromUtf8(p.text));
        EXPECT_NEAR(controller.scale(), p.scale, 1e-9);
    }
}

// Lengths from a node are outside numbers: a cycle past the int millisecond clock is cut to it.
TEST(BreathingControllerTest, StagesLongerThanTheClockCountsAreCutToIt) {
    constexpr qint64 kMaxMs = std::numeric_limits<int>::max();
    const struct {
        const char* label;
        qint64 secondsOfSecondStage;
        int at;
        int index;
        double progress;
    } cases[] = {
        {"a stage past the clock", 3'000'000, 2000, 0, 0.5},
        {"a stage past the clock, near the cycle's end", 3'000'000, int(kMaxMs - 1), 1,
         1.0 - 4001.0 / double(kMaxMs)},
        {"the largest stage", std::numeric_limits<qint64>::max(), 2000, 0, 0.5},
        {"the largest stage, in it", std::numeric_limits<qint64>::max(), 4000 + 1000, 1,
         1000.0 / double(kMaxMs)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        BreathingController controller;
        controller.initialize({stage("inhale", "nose", 4),
                               stage("exhale", "mouth", c.secondsOfSecondStage),
                               stage("hold", "", std::numeric_limits<qint64>::max())});
        controller.setCurrentTime(c.at);
        EXPECT_EQ(controller.currentTime(), c.at);
        EXPECT_EQ(controller.currentIndex(), c.index);
        EXPECT_NEAR(controller.progress(), c.progress, 1e-9);
    }
}

TEST(BreathingControllerTest, AnUnknownTypeBreathesIn) {
    BreathingController controller;
    controller.initialize({stage("sniff", "mouth", 2), stage("hold", "", 2)});
    controller.setCurrentTime(0);
    EXPECT_EQ(controller.currentStep(), models::BreathingPhase::inhale);
    EXPECT_EQ(controller.currentPhaseText(controller.currentStepPrefix()), u"嘴巴吸气");
    EXPECT_DOUBLE_EQ(controller.scale(), 1.0);
    EXPECT_DOUBLE_EQ(controller.opacity(), 0.4);
    controller.setCurrentTime(2000);
    EXPECT_DOUBLE_EQ(controller.scale(), 2.0);
    EXPECT_DOUBLE_EQ(controller.opacity(), 1.0);
    // The hold after it stays full.
    controller.setCurrentTime(3000);
    EXPECT_EQ(controller.currentPhaseText(controller.currentStepPrefix()), u"屏息");
    EXPECT_DOUBLE_EQ(controller.scale(), 2.0);
}

TEST(BreathingControllerTest, ZeroLengthStagesAreDroppedAndNoneLeftNeverRuns) {
    BreathingController controller;
    controller.initialize({stage("inhale", "nose", 0), stage("exhale", "mouth", 2)});
    ASSERT_EQ(controller.stages().size(), 1);
    controller.setCurrentTime(1000);
    EXPECT_EQ(controller.currentPhaseText(controller.currentStepPrefix()), u"嘴巴呼气");
    EXPECT_NEAR(controller.progress(), 0.5, 1e-9);

    BreathingController idle;
    idle.initialize({stage("inhale", "nose", 0), stage("hold", "", -3)});
    idle.startBreathing();
    EXPECT_FALSE(idle.isPlaying());
    idle.setCurrentTime(500);
    EXPECT_DOUBLE_EQ(idle.scale(), 1.0);
    EXPECT_DOUBLE_EQ(idle.progress(), 0.0);
    EXPECT_TRUE(idle.currentStepPrefix().isEmpty());
    EXPECT_EQ(idle.currentPhaseText(idle.currentStepPrefix()), u"吸气");
}

TEST(BreathingControllerTest, StartPauseAndResetDriveTheClock) {
    BreathingController controller;
    controller.initialize({stage("inhale", "nose", 1), stage("exhale", "nose", 1)});
    QSignalSpy changed(&controller, &BreathingController::changed);

    controller.setCurrentTime(300);
    controller.startBreathing();
    EXPECT_TRUE(controller.isPlaying());
    EXPECT_GE(controller.currentTime(), 300);  // starts from its present time, not from 0
    // It loops past the cycle's end back into the first stage.
    ASSERT_TRUE(QTest::qWaitFor([&] { return controller.currentIndex() == 1; }, 5000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return controller.currentIndex() == 0; }, 5000));

    controller.pauseBreathing();
    EXPECT_FALSE(controller.isPlaying());
    const int paused = controller.currentTime();
    QTest::qWait(50);
    EXPECT_EQ(controller.currentTime(), paused);

    controller.resetBreathing();
    EXPECT_FALSE(controller.isPlaying());
    EXPECT_EQ(controller.currentTime(), 0);
    EXPECT_DOUBLE_EQ(controller.scale(), 1.0);
    QTest::qWait(50);
    EXPECT_EQ(controller.currentTime(), 0);
    EXPECT_GE(changed.count(), 4);
}

// The ring of a 100 px box drawn 10 px into a white image: dot 0 at the top, dot 25 at the bottom.
QImage ring(double progress, chat::DottedProgressVariant variant) {
    QImage image(120, 120, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    chat::paintDottedProgress(painter, QRectF(10, 10, 100, 100), progress, variant);
    return image;
}

// The pixel under dot `i`'s centre.
QRgb dot(const QImage& image, int i) {
    const double theta = i * 2.0 * M_PI / 50 - M_PI / 2;
    return image.pixel(int(60 + 55 * std::cos(theta)), int(60 + 55 * std::sin(theta)));
}

bool isGrey(QRgb c) { return qAbs(qRed(c) - qBlue(c)) < 8 && qRed(c) < 250; }
bool isBlue(QRgb c) { return qBlue(c) - qRed(c) > 40; }

TEST(DottedProgressTest, PassedDotsFillClockwiseFromTheTop) {
    using V = chat::DottedProgressVariant;
    for (const V variant : {V::breathCard, V::matrixView}) {
        const QImage half = ring(0.5, variant);
        EXPECT_TRUE(isBlue(half.pixel(60, 5)));  // dot 0, top
        EXPECT_TRUE(isBlue(dot(half, 12)));
        EXPECT_TRUE(isBlue(dot(half, 24)));
        EXPECT_TRUE(isGrey(dot(half, 25)));
        EXPECT_TRUE(isGrey(dot(half, 40)));
        EXPECT_TRUE(isGrey(dot(ring(0.0, variant), 0)));
    }
    // The card's passed dots swell to 3 in the middle of a stage and are 2 at its end; the
    // matrix view's stay at 3.
    const auto edge = [](const QImage& image) { return image.pixel(62, 4) != qRgb(255, 255, 255); };
    EXPECT_TRUE(edge(ring(0.5, V::breathCard)));
    EXPECT_FALSE(edge(ring(1.0, V::breathCard)));
    EXPECT_TRUE(edge(ring(1.0, V::matrixView)));
}

}  // namespace
