// The matrix breathing question: its countdown, what it writes into the answer, its buttons and
// the external control event.
#include "chat/widgets/card/matrix/matrix_breath_widget.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <memory>

#include "chat/widgets/card/breathing_controller.h"
#include "framework/config/application.h"
#include "framework/core/event/event_type.h"
#include "support/app_look.h"
#include "support/focus_ring.h"
#include "support/print_to.h"

namespace {

using chat::MatrixBreathWidget;
using framework::Json;

models::BreathNodeData nodeOf(qint64 seconds, bool guided) {
    models::BreathNodeData node;
    node.seconds = seconds;
    if (guided) {
        models::BreathStageData inhale;
        inhale.type = "inhale";
        inhale.position = "nose";
        inhale.seconds = 4;
        node.steps = {inhale};
    }
    return node;
}

// One countdown second, as the running timer would deliver it.
void tick(MatrixBreathWidget& view) {
    auto* timer = view.findChild<QTimer*>();
    ASSERT_NE(timer, nullptr);
    QMetaObject::invokeMethod(timer, "timeout");
}

QToolButton* button(MatrixBreathWidget& view, const char* name) {
    return view.findChild<QToolButton*>(QString::fromLatin1(name));
}

TEST(MatrixBreathWidgetTest, UnpausedTicksWriteTheElapsedSecondsAndStopKeepsThem) {
    models::CategoryItemData answer;
    MatrixBreathWidget view(nodeOf(60, true), &answer);
    QCoreApplication::processEvents();
    EXPECT_EQ(view.remainingSeconds(), 60);

    button(view, "matrixBreathPlay")->click();
    EXPECT_TRUE(view.controller()->isPlaying());
    for (int i = 0; i < 5; ++i) tick(view);
    EXPECT_EQ(answer.value, Json(5));
    EXPECT_EQ(MatrixBreathWidget::timeString(view.remainingSeconds()), "00:55");

    button(view, "matrixBreathPause")->click();
    EXPECT_TRUE(view.paused());
    tick(view);  // the timer runs on; its ticks are ignored
    EXPECT_EQ(view.remainingSeconds(), 55);
    button(view, "matrixBreathPlay")->click();
    EXPECT_FALSE(view.paused());
    tick(view);
    EXPECT_EQ(answer.value, Json(6));

    button(view, "matrixBreathStop")->click();
    EXPECT_EQ(view.remainingSeconds(), 60);
    EXPECT_FALSE(view.timerRunning());
    EXPECT_FALSE(view.controller()->isPlaying());
    EXPECT_EQ(answer.value, Json(6));
}

// Under the application's theme Tab shows where it put the focus among play, pause and stop.
TEST(MatrixBreathWidgetTest, EveryButtonShowsAFocusRingUnderTheTheme) {
    testing_support::AppThemeInstalled theme;
    MatrixBreathWidget view(nodeOf(60, true), nullptr);
    view.resize(600, 400);
    view.show();
    view.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
    EXPECT_EQ(testing_support::buttonsShowingNoFocus(&view), QStringList());
}

TEST(MatrixBreathWidgetTest, TheCountdownEndsAtZeroWhileTheDiscBreathesOn) {
    models::CategoryItemData answer;
    MatrixBreathWidget view(nodeOf(2, true), &answer);
    QCoreApplication::processEvents();
    view.play();
    tick(view);
    tick(view);
    EXPECT_EQ(view.remainingSeconds(), 0);
    EXPECT_FALSE(view.timerRunning());
    EXPECT_TRUE(view.controller()->isPlaying());
    EXPECT_EQ(answer.value, Json(2));
    view.play();  // time up: play does nothing while the disc breathes
    EXPECT_FALSE(view.timerRunning());
}

TEST(MatrixBreathWidgetTest, FreeBreathingCountsDownWithoutAnAnswer) {
    MatrixBreathWidget view(nodeOf(30, false), nullptr);
    QCoreApplication::processEvents();
    EXPECT_TRUE(button(view, "matrixBreathPlay")->isVisibleTo(&view));
    view.play();
    tick(view);
    EXPECT_EQ(view.remainingSeconds(), 29);
}

// A host taking the controls over while the user breathes keeps the countdown and the answer.
TEST(MatrixBreathWidgetTest, TheControlEventLeavesARunningExerciseAsItIs) {
    models::CategoryItemData answer;
    MatrixBreathWidget view(nodeOf(60, true), &answer);
    QCoreApplication::processEvents();
    view.play();
    for (int i = 0; i < 3; ++i) tick(view);

    framework::Application::emit(framework::EventType::breathCtrlDisable, true);
    EXPECT_FALSE(view.controlsEnabled());
    EXPECT_TRUE(view.timerRunning());
    EXPECT_TRUE(view.controller()->isPlaying());
    EXPECT_EQ(view.remainingSeconds(), 57);
    tick(view);
    EXPECT_EQ(answer.value, Json(4));

    framework::Application::emit(framework::EventType::breathCtrlDisable, false);
    EXPECT_TRUE(view.controlsEnabled());
    EXPECT_TRUE(view.controller()->isPlaying());
    tick(view);
    EXPECT_EQ(view.remainingSeconds(), 55);
    EXPECT_EQ(answer.value, Json(5));
}

TEST(MatrixBreathWidgetTest, OnlyTheFirstViewFollowsTheControlEvent) {
    int loaded = 0;
    const auto handle = framework::Application::on(
        framework::EventType::breathCardLoaded, [&](const QVariant&) { ++loaded; }, true);
    auto first = std::make_unique<MatrixBreathWidget>(nodeOf(60, true), nullptr);
    auto second = std::make_unique<MatrixBreathWidget>(nodeOf(60, true), nullptr);
    QCoreApplication::processEvents();
    EXPECT_EQ(loaded, 2);

    framework::Application::emit(framework::EventType::breathCtrlDisable, QStringLiteral("yes"));
    EXPECT_TRUE(first->controlsEnabled());  // not a boolean: ignored

    framework::Application::emit(framework::EventType::breathCtrlDisable, true);
    EXPECT_FALSE(first->controlsEnabled());
    EXPECT_TRUE(first->timerRunning());
    EXPECT_TRUE(first->controller()->isPlaying());
    EXPECT_TRUE(second->controlsEnabled());
    EXPECT_FALSE(second->timerRunning());

    tick(*first);
    framework::Application::emit(framework::EventType::breathCtrlDisable, false);
    EXPECT_TRUE(first->controlsEnabled());
    // The controls come back; the exercise the host started runs on.
    EXPECT_TRUE(first->timerRunning());
    EXPECT_TRUE(first->controller()->isPlaying());
    EXPECT_EQ(first->remainingSeconds(), 59);

    // Once the first view is gone the event reaches nobody until a new view subscribes.
    first.reset();
    framework::Application::emit(framework::EventType::breathCtrlDisable, true);
    EXPECT_TRUE(second->controlsEnabled());
    framework::Application::off(framework::EventType::breathCardLoaded, handle);
}

}  // namespace
