// The hands-free recording against the stand-in's chat node: spoken audio (espeak-ng) streams,
// silence does not, the countdown after speech delivers the recognised text, and the stop
// button, a missing microphone and the widget's end send what they should, and "重新录音" listens
// again after either.
#include "chat/widgets/card/sub_widgets/vad_record_widget.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

#include "chat/support/chat_gateway_test.h"
#include "chat/widgets/card/sub_widgets/card_action_bar.h"
#include "support/fake_audio_backends.h"
#include "support/spoken_audio.h"

namespace {

using testing_support::silencePcm16k;
using testing_support::spokenPcm16k;

using chat::VadRecordWidget;
using testing_support::waitUntil;

class VadRecordWidgetTest : public chat_testing::ChatGatewayTest {
protected:
    void SetUp() override {
        ChatGatewayTest::SetUp();
        connectVerified();
    }

    std::unique_ptr<VadRecordWidget> widget(int vadTimeout, bool permission = true) {
        auto fake = std::make_unique<testing_support::FakeAudioRecorder>();
        fake->permission = permission;
        recorder = fake.get();
        auto made = std::make_unique<VadRecordWidget>(
            &controller, vadTimeout, [this](const QString& text) { delivered << text; }, mgr, chat,
            std::move(fake));
        // The first frame starts the recording, or finds no microphone.
        EXPECT_TRUE(
            waitUntil([&] { return recorder->streaming || made->statusText() == "未检测到麦克风"; },
                      kLoadedLimit));
        return made;
    }
    // Feeds the audio in chunks of 1,536 samples, as the capture delivers it.
    void feed(const QByteArray& audio) {
        for (qsizetype at = 0; at < audio.size(); at += 3072) recorder->feed(audio.mid(at, 3072));
    }
    QStringList actions() const {
        QStringList types;
        for (const auto& frame : framesWithCmd(11121)) {
            types << QString::fromStdString(body(frame)["type"].get<std::string>());
        }
        return types;
    }

    // The actions once everything sent before has arrived: a marker sent the same way after
    // them comes in behind them.
    QStringList flushedActions(int marker) {
        testing_support::runTask(mgr->userAction(QStringLiteral("marker"), {}, {}, -1),
                                 kLoadedLimit);
        EXPECT_TRUE(waitUntil([&] { return actions().count("marker") == marker; }, kLoadedLimit));
        return actions();
    }

    chat::VadAsrRecordController controller;
    testing_support::FakeAudioRecorder* recorder = nullptr;
    QStringList delivered;
};

TEST_F(VadRecordWidgetTest, StreamsOnlySpeechAndDeliversAfterTheCountdown) {
    const QByteArray speech = spokenPcm16k(QStringLiteral("你好，今天我感觉还不错，睡眠也比较好"));
    if (speech.isEmpty()) GTEST_SKIP() << "espeak-ng is not installed";
    auto vad = widget(2);
    ASSERT_TRUE(waitForFrame(11121, 1, kLoadedLimit));
    EXPECT_TRUE(recorder->streaming);
    EXPECT_EQ(vad->statusText(), "正在倾听中...");

    feed(silencePcm16k(2));
    EXPECT_FALSE(vad->speaking());
    feed(speech.left(speech.size() / 2));
    EXPECT_TRUE(vad->speaking());
    ASSERT_TRUE(waitUntil([&] { return actions().count("speech_stream") > 3; }, kLoadedLimit));
    const auto stream = framesWithCmd(11121).last();
    EXPECT_EQ(body(stream)["text"], "");
    EXPECT_EQ(body(stream)["nodeId"], -1);
    EXPECT_TRUE(QString::fromStdString(body(stream)["data"].get<std::string>())
                    .contains(QRegularExpression(QStringLiteral(R"(^\[\d+(, \d+)*\]$)"))));

    controller.setText(QStringLiteral("你好今天"));
    feed(speech.mid(speech.size() / 2) + silencePcm16k(1.5));
    EXPECT_FALSE(vad->speaking());
    EXPECT_TRUE(vad->countingDown());
    const int streamed = int(flushedActions(1).count("speech_stream"));
    feed(silencePcm16k(1));  // nothing more goes out in silence
    EXPECT_EQ(flushedActions(2).count("speech_stream"), streamed);
    // The countdown runs on its own second timer, which a slow run may already have ticked.
    EXPECT_TRUE(vad->statusText().startsWith("正在倾听中...")) << vad->statusText().toStdString();
    ASSERT_TRUE(waitUntil([&] { return !delivered.isEmpty(); }, kLoadedLimit));
    EXPECT_EQ(delivered, QStringList({"你好今天"})) << "delivered once, when the countdown ends";
    vad->tick();
    EXPECT_EQ(delivered.size(), 1) << "a late tick after the end delivers nothing";
    EXPECT_FALSE(recorder->streaming);
    ASSERT_TRUE(waitUntil([&] { return actions().contains("speech_end"); }, kLoadedLimit));
    EXPECT_EQ(actions().first(), "speech_start");
}

TEST_F(VadRecordWidgetTest, SpeechWithoutTextStartsNoCountdown) {
    const QByteArray speech = spokenPcm16k(QStringLiteral("你好，今天我感觉还不错"));
    if (speech.isEmpty()) GTEST_SKIP() << "espeak-ng is not installed";
    auto vad = widget(0);
    feed(silencePcm16k(1) + speech + silencePcm16k(1.5));
    EXPECT_FALSE(vad->speaking());
    EXPECT_FALSE(vad->countingDown());
    EXPECT_TRUE(delivered.isEmpty());
}

TEST_F(VadRecordWidgetTest, StopWithoutDeliveringAndTheEndSendsSpeechEnd) {
    {
        auto vad = widget(2);
        ASSERT_TRUE(waitForFrame(11121, 1, kLoadedLimit));
        vad->stopButton()->click();
        EXPECT_TRUE(vad->finished());
        EXPECT_FALSE(recorder->streaming);
        ASSERT_TRUE(waitUntil([&] { return actions().contains("speech_end"); }, kLoadedLimit));
    }
    ASSERT_TRUE(waitUntil([&] { return actions().count("speech_end") == 2; }, kLoadedLimit));
    EXPECT_TRUE(delivered.isEmpty());

    auto deaf = widget(2, false);
    EXPECT_EQ(deaf->statusText(), "未检测到麦克风");
    EXPECT_FALSE(recorder->streaming);
    EXPECT_EQ(actions().count("speech_start"), 1);  // only the first widget's
}

// Neither a stop nor a missing microphone is a dead end: "重新录音", reached by Tab and pressed by
// Enter or Space, listens afresh and hands the focus back to the stop button, which Enter presses.
TEST_F(VadRecordWidgetTest, RecordsAgainByKeyboardAfterAStopOrWithoutAMicrophone) {
    struct Case {
        const char* name;
        bool microphone;
        Qt::Key again;
    };
    for (const Case& c :
         {Case{"stopped", true, Qt::Key_Return}, Case{"no microphone", false, Qt::Key_Space}}) {
        SCOPED_TRACE(c.name);
        const qsizetype starts = actions().count("speech_start");
        auto vad = widget(2, c.microphone);
        vad->show();
        vad->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(vad.get()));
        QWindow* window = vad->windowHandle();
        if (c.microphone) {
            ASSERT_TRUE(waitUntil([&] { return actions().count("speech_start") == starts + 1; },
                                  kLoadedLimit));
            vad->stopButton()->setFocus();
            QTest::keyClick(window, Qt::Key_Space);
            EXPECT_TRUE(vad->finished());
            EXPECT_FALSE(recorder->streaming);
        } else {
            EXPECT_EQ(vad->statusText(), "未检测到麦克风");
            QTest::keyClick(window, Qt::Key_Tab);
            recorder->permission = true;  // one plugged in since
        }
        EXPECT_TRUE(delivered.isEmpty());
        EXPECT_TRUE(vad->stopButton()->isHidden());
        ASSERT_TRUE(vad->againButton()->isVisible());
        EXPECT_EQ(vad->againButton()->text(), "重新录音");
        EXPECT_EQ(QApplication::focusWidget(), vad->againButton());

        QTest::keyClick(window, c.again);
        ASSERT_TRUE(waitUntil([&] { return recorder->streaming; }, kLoadedLimit));
        EXPECT_FALSE(vad->finished());
        EXPECT_EQ(vad->statusText(), "正在倾听中...");
        EXPECT_TRUE(vad->againButton()->isHidden());
        EXPECT_EQ(QApplication::focusWidget(), vad->stopButton());
        ASSERT_TRUE(waitUntil(
            [&] { return actions().count("speech_start") == starts + (c.microphone ? 2 : 1); },
            kLoadedLimit));

        QTest::keyClick(window, Qt::Key_Return);
        EXPECT_TRUE(vad->finished());
        EXPECT_FALSE(recorder->streaming);
        EXPECT_EQ(QApplication::focusWidget(), vad->againButton());
    }
}

}  // namespace
