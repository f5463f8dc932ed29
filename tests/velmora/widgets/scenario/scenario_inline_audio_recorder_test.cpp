#include "velmora/widgets/scenario/scenario_inline_audio_recorder.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include "support/print_to.h"
#include "support/toast_recorder.h"
#include "velmora/core/scenario/runtime/scenario_runtime_controller.h"

namespace {

using framework::Json;
using velmora::ScenarioInlineAudioRecorder;

class InlineAudioRecorderTest : public ::testing::Test {
protected:
    std::unique_ptr<ScenarioInlineAudioRecorder> recorder(const QString& transcript,
                                                          qint64 threshold) {
        velmora::ScenarioUiRenderContext context;
        context.runtimeController = &controller;
        // Unhandled by the coordinator, so each raise shows up as a toast of its label.
        return std::make_unique<ScenarioInlineAudioRecorder>(
            context, ScenarioInlineAudioRecorder::Options{
                         .title = QStringLiteral("口述病史"),
                         .description = QStringLiteral("点击开始录音"),
                         .transcript = transcript,
                         .threshold = threshold,
                         .onThreshold = velmora::ScenarioUiActionSpec::fromJson(
                             Json{{"label", "生成摘要"}, {"event", "summarise"}})});
    }

    int raisedCount() {
        QTest::qWait(10);
        return int(toasts.toasts.count(QStringLiteral("生成摘要")));
    }

    velmora::ScenarioRuntimeController controller;
    testing_support::ToastRecorder toasts;
};

TEST_F(InlineAudioRecorderTest, StaysStoppedWithAnInactiveMicrophoneAndTheDescription) {
    const auto card = recorder(QString(), 0);
    EXPECT_EQ(card->statusLabel()->text(), "准备录音");
    EXPECT_FALSE(card->recordControl()->isEnabled());
    EXPECT_EQ(card->recordControl()->toolTip(), "开始录音");
    EXPECT_EQ(card->transcriptLabel()->text(), "点击开始录音");
    card->setTranscript(QStringLiteral("患者自述头痛"));
    EXPECT_EQ(card->transcriptLabel()->text(), "患者自述头痛");
}

TEST_F(InlineAudioRecorderTest, WritesTheCharacterCountOnlyWhenItDiffers) {
    QSignalSpy changes(&controller, &velmora::ScenarioRuntimeController::uiValueChanged);
    const auto card = recorder(QStringLiteral("  头痛  "), 0);
    EXPECT_EQ(controller.uiValue(QStringLiteral("char_count")), Json(2));
    EXPECT_EQ(changes.count(), 1);
    card->setTranscript(QStringLiteral("头痛 "));
    EXPECT_EQ(changes.count(), 1);
    card->setTranscript(QStringLiteral("头痛三天"));
    EXPECT_EQ(controller.uiValue(QStringLiteral("char_count")), Json(4));
    EXPECT_EQ(changes.count(), 2);
}

TEST_F(InlineAudioRecorderTest, RaisesTheThresholdActionOnceUntilReArmed) {
    // Already over the threshold when made: not raised, and not on later growth either.
    const auto over = recorder(QStringLiteral("12345"), 3);
    over->setTranscript(QStringLiteral("123456"));
    EXPECT_EQ(raisedCount(), 0);

    const auto card = recorder(QStringLiteral("12"), 3);
    card->setTranscript(QStringLiteral("123"));
    EXPECT_EQ(raisedCount(), 1);
    card->setTranscript(QStringLiteral("1234"));
    EXPECT_EQ(raisedCount(), 1);
    // Falling below re-arms.
    card->setTranscript(QStringLiteral("1"));
    card->setTranscript(QStringLiteral("1234"));
    EXPECT_EQ(raisedCount(), 2);
    // A changed threshold re-arms too.
    card->setThreshold(4);
    EXPECT_EQ(raisedCount(), 3);
    card->setThreshold(0);
    card->setTranscript(QStringLiteral("12345678"));
    EXPECT_EQ(raisedCount(), 3);
}

}  // namespace
