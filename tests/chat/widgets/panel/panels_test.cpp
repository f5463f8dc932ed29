// The chat view's bottom panels: the choice panels' answers, the result panels' contents and
// the recorder's actions, files and clock.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>
#include <QToolButton>

#include "chat/widgets/card/speech_file_store.h"
#include "chat/widgets/panel/audio_recorder_panel.h"
#include "chat/widgets/panel/choice_panels.h"
#include "chat/widgets/panel/result_panels.h"
#include "framework/config/application.h"
#include "framework/core/event/event_type.h"
#include "framework/platform/linear_progress_bar.h"
#include "models/messages/quiz_messages.h"
#include "models/messages/report_messages.h"
#include "support/fake_audio_backends.h"
#include "support/run_task.h"

namespace {

using testing_support::runTask;

framework::OptionItem panelOption(const char* text) {
    framework::OptionItem o;
    if (text) o.text = QString::fromUtf8(text);
    return o;
}

// The toasts raised while it lives.
class PanelToastLog {
public:
    PanelToastLog() {
        _handle = framework::Application::on(
            framework::EventType::toast, [this](const QVariant& v) { texts << v.toString(); },
            true);
    }
    ~PanelToastLog() { framework::Application::off(framework::EventType::toast, _handle); }
    QStringList texts;

private:
    framework::EventBus::Handle _handle;
};

TEST(ChoicePanelsTest, MultipleChoicesComeInTheOrderChosenEachFollowedByABlank) {
    PanelToastLog toasts;
    QString answer;
    QList<framework::OptionItem> chosen;
    int calls = 0;
    chat::MultiOptionsPanel panel({panelOption("A"), panelOption("B"), panelOption(nullptr)},
                                  [&](const QString& a, const QList<framework::OptionItem>& c) {
                                      ++calls;
                                      answer = a;
                                      chosen = c;
                                  });
    panel.confirm();
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(toasts.texts, QStringList{"请选择"});
    EXPECT_EQ(panel.height(), 500);

    panel.buttons()[1]->click();
    panel.buttons()[0]->click();
    panel.buttons()[2]->click();
    EXPECT_EQ(panel.buttons()[2]->text(), "");
    panel.confirm();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(answer, "B A  ");
    ASSERT_EQ(chosen.size(), 3);
    EXPECT_EQ(chosen[0].text, "B");
    // Unchoosing takes an option out again.
    panel.buttons()[0]->click();
    panel.confirm();
    EXPECT_EQ(answer, "B  ");
}

TEST(ChoicePanelsTest, TheQuizAnswerCarriesTheQuestionsIdsAndTheChoicesScore) {
    PanelToastLog toasts;
    auto message = std::make_shared<models::QuizRadioMessage>();
    message->info.text = "你最近睡得好吗？";
    message->info.nodeId = 31;
    message->info.dimId = "sleep";
    message->info.options = {{.nodeId = 90, .text = "好", .score = 1, .index = 0},
                             {.nodeId = 91, .text = "不好", .score = 4, .index = 1}};
    std::optional<models::ChoiceItemData> choice;
    models::NextQuizData answer;
    chat::QuizRadioPanel panel(message, [&](const auto& c, const auto& a) {
        choice = c;
        answer = a;
    });
    EXPECT_EQ(panel.height(), 350);
    panel.confirm();
    EXPECT_FALSE(choice);
    EXPECT_EQ(toasts.texts, QStringList{"请选择"});
    panel.buttons()[0]->click();
    panel.buttons()[1]->click();
    EXPECT_FALSE(panel.buttons()[0]->isChecked());
    panel.confirm();
    ASSERT_TRUE(choice);
    EXPECT_EQ(choice->text, "不好");
    EXPECT_EQ(answer.nodeId, 31);
    EXPECT_EQ(answer.dimId, "sleep");
    EXPECT_EQ(answer.score, 4);
    // The selection is cleared for the next question.
    EXPECT_FALSE(panel.buttons()[1]->isChecked());
}

TEST(ResultPanelsTest, BarsAreHeldWithinTheirRangeAndEmptyListsShowTitleAndConfirm) {
    auto report = std::make_shared<models::DimsReportMessage>();
    for (qint64 score : {100, 180, -5, 40}) {
        models::DimSettleQuizItemData dim;
        dim.result = QStringLiteral("得分 %1").arg(score);
        dim.score = score;
        report->dims.append(dim);
    }
    int done = 0;
    chat::QuizReportPanel panel(report, [&] { ++done; });
    QList<double> fills;
    for (auto* bar : panel.findChildren<framework::LinearProgressBar*>("dimScore"))
        fills << bar->percent();
    EXPECT_EQ(fills, (QList<double>{1.0, 1.0, 0.0, 0.4}));
    panel.confirmButton()->click();
    EXPECT_EQ(done, 1);

    chat::RecordsPanel records({}, [] {});
    QStringList texts;
    for (auto* label : records.findChildren<QLabel*>()) texts << label->text();
    EXPECT_EQ(texts, QStringList{"结果"});
    EXPECT_EQ(records.confirmButton()->text(), "确认");

    auto summary = std::make_shared<models::SummaryMessage>();
    models::CategoryItemData bare;
    chat::SummaryPanel categories(summary, {bare}, [] {});
    EXPECT_EQ(categories.height(), 500);
}

class RecorderPanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        QStandardPaths::setTestModeEnabled(true);
        chat::SpeechFileStore::purge();
    }
    void TearDown() override { chat::SpeechFileStore::purge(); }

    std::unique_ptr<chat::AudioRecorderPanel> make(bool stream) {
        auto recorder = std::make_unique<testing_support::FakeAudioRecorder>();
        fake = recorder.get();
        return std::make_unique<chat::AudioRecorderPanel>(
            stream, [this](QString t, QString x, QString d) { actions << (t + "|" + x + "|" + d); },
            [this] { ++closed; }, std::move(recorder));
    }

    testing_support::FakeAudioRecorder* fake = nullptr;
    QStringList actions;
    int closed = 0;
};

TEST_F(RecorderPanelTest, StreamModeKeepsExactlyTheSentBytesAndPauseNamesTheFileOnly) {
    auto panel = make(true);
    runTask(panel->start());
    ASSERT_EQ(panel->state(), chat::AudioRecorderPanel::State::recording);
    const QString path = panel->recordingPath();
    EXPECT_TRUE(path.startsWith(chat::SpeechFileStore::directory()));
    fake->feed(QByteArray("\x01\xff", 2));
    fake->feed(QByteArray("\x10", 1));
    panel->pause();
    fake->feed(QByteArray("\x22", 1));  // paused: neither kept nor sent
    panel->resume();
    runTask(panel->finish());
    EXPECT_EQ(actions,
              (QStringList{"speech_start||", "speech_stream||[1, 255]", "speech_stream||[16]",
                           "speech_end|" + QFileInfo(path).fileName() + "|", "speech_start||",
                           "speech_end||"}));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("\x01\xff\x10", 3));
    EXPECT_EQ(panel->state(), chat::AudioRecorderPanel::State::stopped);
    // The recording goes with the panel.
    panel.reset();
    EXPECT_FALSE(QFile::exists(path));
}

TEST_F(RecorderPanelTest, DeleteRemovesTheFileCancelClosesAndTheClockStopsAtTheLimit) {
    auto panel = make(false);
    runTask(panel->start());
    const QString path = panel->recordingPath();
    ASSERT_TRUE(QFile::exists(path));
    runTask(panel->remove());
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_EQ(actions.last(), "speech_end||");
    panel->cancel();
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(actions.mid(actions.size() - 2), (QStringList{"speech_end||", "trigger_next||"}));

    // The clock counts while recording and a recording ends as Finish at 30 minutes.
    runTask(panel->start());
    for (int i = 0; i < 65; ++i) panel->tick();
    EXPECT_EQ(panel->timeLabel()->text(), "01 : 05");
    for (int i = 65; i < chat::AudioRecorderPanel::kMaxRecordingSeconds; ++i) panel->tick();
    ASSERT_TRUE(testing_support::waitUntil(
        [&] { return panel->state() == chat::AudioRecorderPanel::State::stopped; }));
    EXPECT_EQ(panel->seconds(), 0);
    EXPECT_EQ(chat::AudioRecorderPanel::formatSeconds(6000), "100 : 00");
}

TEST_F(RecorderPanelTest, WithoutAMicrophoneNothingRecordsAndAFailedStartIsToasted) {
    PanelToastLog toasts;
    auto panel = make(false);
    fake->permission = false;
    runTask(panel->start());
    EXPECT_EQ(panel->state(), chat::AudioRecorderPanel::State::stopped);
    EXPECT_TRUE(toasts.texts.isEmpty());
    fake->permission = true;
    fake->failStart = true;
    runTask(panel->start());
    EXPECT_EQ(panel->state(), chat::AudioRecorderPanel::State::stopped);
    EXPECT_EQ(toasts.texts, QStringList{"设备忙"});
}

}  // namespace
