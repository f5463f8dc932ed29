#include "velmora/widgets/ui_document_view/scenario_inline_audio_recorder.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include "support/fake_audio_backends.h"
#include "support/print_to.h"
#include "support/run_task.h"
#include "support/toast_recorder.h"
#include "velmora/core/scenario/runtime/scenario_runtime_controller.h"

namespace {

using framework::Json;
using velmora::ScenarioInlineAudioRecorder;
using RecordState = ScenarioInlineAudioRecorder::RecordState;

class InlineAudioRecorderTest : public ::testing::Test {
protected:
    std::unique_ptr<ScenarioInlineAudioRecorder> recorder(const QString& transcript,
                                                          qint64 threshold,
                                                          bool withController = true,
                                                          bool showWaveform = true) {
        velmora::ScenarioUiRenderContext context;
        if (withController) context.runtimeController = &controller;
        auto backend = std::make_unique<testing_support::FakeAudioRecorder>();
        backend->log = &calls;
        fake = backend.get();
        // Unhandled by the coordinator, so each raise shows up as a toast of its label.
        return std::make_unique<ScenarioInlineAudioRecorder>(
            context,
            ScenarioInlineAudioRecorder::Options{
                .title = QStringLiteral("口述病史"),
                .description = QStringLiteral("点击开始录音"),
                .transcript = transcript,
                .threshold = threshold,
                .onThreshold = velmora::ScenarioUiActionSpec::fromJson(
                    Json{{"label", "生成摘要"}, {"event", "summarise"}}),
                .showWaveform = showWaveform},
            nullptr, std::move(backend));
    }

    int raisedCount() {
        QCoreApplication::processEvents();
        return int(toasts.toasts.count(QStringLiteral("生成摘要")));
    }

    void start(ScenarioInlineAudioRecorder& card) {
        card.recordControl()->click();
        ASSERT_TRUE(testing_support::waitUntil([&] {
            return card.recordState() == RecordState::recording || !card.error().isEmpty();
        }));
    }

    velmora::ScenarioRuntimeController controller;
    testing_support::ToastRecorder toasts;
    testing_support::FakeAudioRecorder* fake = nullptr;
    QStringList calls;
};

TEST_F(InlineAudioRecorderTest, ElapsedTimesReadAsMinutesAndSeconds) {
    const struct {
        qint64 seconds;
        const char* text;
    } cases[] = {{0, "00:00"}, {59, "00:59"}, {60, "01:00"}, {3600, "60:00"}, {7500, "125:00"}};
    for (const auto& c : cases)
        EXPECT_EQ(ScenarioInlineAudioRecorder::_formatDuration(c.seconds),
                  QString::fromLatin1(c.text));
    const QList<qreal> paused = ScenarioInlineAudioRecorder::_waveHeights(0.7, false);
    ASSERT_EQ(paused.size(), 14);
    for (qreal h : ScenarioInlineAudioRecorder::_waveHeights(0.3, true)) {
        EXPECT_GE(h, 0.12);
        EXPECT_LE(h, 0.95);
    }
    // Paused, the phase does not move the bars.
    EXPECT_EQ(paused, ScenarioInlineAudioRecorder::_waveHeights(0.1, false));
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

TEST_F(InlineAudioRecorderTest, RunsTheThresholdActionOncePerClimb) {
    // Already over the threshold when made: nothing until the transcript changes.
    const auto over = recorder(QStringLiteral("1234567890"), 10);
    EXPECT_EQ(raisedCount(), 0);
    over->setTranscript(QStringLiteral("12345678901"));
    EXPECT_EQ(raisedCount(), 1);
    toasts.toasts.clear();

    const auto card = recorder(QStringLiteral("123456789"), 10, false);
    card->setTranscript(QStringLiteral("1234567890"));
    EXPECT_EQ(raisedCount(), 1);
    card->setTranscript(QStringLiteral("12345678901"));
    EXPECT_EQ(raisedCount(), 1);
    card->setTranscript(QStringLiteral("12345"));
    card->setTranscript(QStringLiteral("123456789012"));
    EXPECT_EQ(raisedCount(), 2);
    // A new threshold only re-arms; the next change at or over it runs the action.
    card->setThreshold(4);
    EXPECT_EQ(raisedCount(), 2);
    card->setTranscript(QStringLiteral("1234567890123"));
    EXPECT_EQ(raisedCount(), 3);
    card->setThreshold(0);
    card->setTranscript(QStringLiteral("12345678"));
    EXPECT_EQ(raisedCount(), 3);
    // Without a controller nothing was written.
    EXPECT_TRUE(controller.snapshotUiState().empty() ||
                controller.uiValue(QStringLiteral("char_count")) == Json(11));
}

TEST_F(InlineAudioRecorderTest, StartFailuresLeaveItIdleWithTheirError) {
    const struct {
        const char* name;
        bool permission;
        bool failStart;
        const char* error;
    } cases[] = {{"permission refused", false, false, "麦克风权限未授权"},
                 {"the start fails", true, true, "录音启动失败: 设备忙"}};
    for (const auto& c : cases) {
        const auto card = recorder(QString(), 0);
        fake->permission = c.permission;
        fake->failStart = c.failStart;
        start(*card);
        EXPECT_EQ(card->recordState(), RecordState::stopped) << c.name;
        EXPECT_EQ(card->error(), QString::fromUtf8(c.error)) << c.name;
        EXPECT_FALSE(card->errorLabel()->isHidden()) << c.name;
        EXPECT_EQ(card->statusLabel()->text(), QStringLiteral("准备录音")) << c.name;
        EXPECT_TRUE(card->recordControl()->isEnabled()) << c.name;
    }
}

TEST_F(InlineAudioRecorderTest, RecordsPausesResumesAndStopsIntoThePrivateFolder) {
    const auto card = recorder(QString(), 0);
    start(*card);
    ASSERT_EQ(card->recordState(), RecordState::recording);
    EXPECT_TRUE(card->error().isEmpty());
    EXPECT_EQ(calls.value(0), QStringLiteral("start 128000 44100 1"));
    ASSERT_TRUE(card->recordingPath());
    const QFileInfo file(*card->recordingPath());
    EXPECT_TRUE(file.fileName().startsWith(QStringLiteral("scenario_audio_")));
    EXPECT_TRUE(file.fileName().endsWith(QStringLiteral(".m4a")));
    // The user, group and other bits: 0700.
    EXPECT_EQ(QFileInfo(file.absolutePath()).permissions() & 0x0777, 0x0700);
    EXPECT_EQ(card->statusLabel()->text(), QStringLiteral("正在录音"));
    EXPECT_EQ(card->recordControl()->toolTip(), QStringLiteral("暂停"));
    EXPECT_FALSE(card->stopControl()->isHidden());
    EXPECT_EQ(card->elapsedLabel()->text(), QStringLiteral("00:00"));
    EXPECT_EQ(card->transcriptLabel()->text(),
              QStringLiteral("正在采集音频，等待外部转写内容回填。"));

    card->recordControl()->click();
    EXPECT_EQ(card->recordState(), RecordState::paused);
    EXPECT_EQ(card->statusLabel()->text(), QStringLiteral("已暂停"));
    EXPECT_EQ(card->recordControl()->toolTip(), QStringLiteral("继续"));
    card->recordControl()->click();
    EXPECT_EQ(card->recordState(), RecordState::recording);

    card->stopControl()->click();
    ASSERT_TRUE(testing_support::waitUntil([&] { return !toasts.toasts.isEmpty(); }));
    EXPECT_EQ(toasts.toasts, QStringList{QStringLiteral("录音已结束，但当前运行时未暴露资产存储")});
    EXPECT_EQ(card->recordState(), RecordState::stopped);
    EXPECT_EQ(card->elapsedSeconds(), 0);
    EXPECT_TRUE(QFile::exists(file.absoluteFilePath()));
    EXPECT_EQ(QFileInfo(file.absoluteFilePath()).permissions() & 0x0777, 0x0600);
    EXPECT_TRUE(card->stopControl()->isHidden());
    QFile::remove(file.absoluteFilePath());
}

TEST_F(InlineAudioRecorderTest, AStopWithoutAPathUsesTheRememberedFileOrSaysItIsMissing) {
    {
        const auto card = recorder(QString(), 0);
        fake->writesNothing = true;
        start(*card);
        card->stopControl()->click();
        ASSERT_TRUE(testing_support::waitUntil([&] { return !toasts.toasts.isEmpty(); }));
        EXPECT_EQ(card->recordState(), RecordState::stopped);
        QFile::remove(*card->recordingPath());
    }
    toasts.toasts.clear();
    const auto card = recorder(QString(), 0);
    start(*card);
    QFile::remove(*card->recordingPath());
    card->stopControl()->click();
    ASSERT_TRUE(testing_support::waitUntil([&] { return !card->error().isEmpty(); }));
    EXPECT_EQ(card->error(), QStringLiteral("录音文件不存在"));
    EXPECT_EQ(card->recordState(), RecordState::stopped);
    EXPECT_TRUE(toasts.toasts.isEmpty());
}

TEST_F(InlineAudioRecorderTest, TheRecordersOwnReportsAndTheWaveformSwitch) {
    const auto card = recorder(QStringLiteral("头痛"), 0, true, false);
    start(*card);
    EXPECT_TRUE(card->waveform()->isHidden());
    EXPECT_EQ(card->transcriptLabel()->text(), QStringLiteral("头痛"));
    Q_EMIT fake->stateChanged(framework::AudioRecorderBackend::State::stopped);
    EXPECT_EQ(card->recordState(), RecordState::stopped);
    EXPECT_EQ(card->statusLabel()->text(), QStringLiteral("准备录音"));

    const auto shown = recorder(QString(), 0);
    start(*shown);
    EXPECT_FALSE(shown->waveform()->isHidden());
    QFile::remove(*shown->recordingPath());
    QFile::remove(*card->recordingPath());
}

}  // namespace
