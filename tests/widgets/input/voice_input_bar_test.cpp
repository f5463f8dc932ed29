#include "widgets/input/voice_input_bar.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QSignalSpy>
#include <QStyleHints>
#include <QTest>
#include <QVBoxLayout>

#include "support/log_capture.h"
#include "support/print_to.h"
#include "support/run_task.h"
#include "widgets/input/circle_button.h"
#include "widgets/input/scripted_voice_backend.h"
#include "widgets/input/voice_input_backend.h"
#include "widgets/input/voice_press_area.h"
#include "widgets/input/voice_recording_overlay.h"

namespace {

using testing_support::ScriptedVoiceBackend;
using testing_support::waitUntil;
using widgets::VoiceGestureState;
using widgets::VoiceInputBar;

// A window with the bar at its bottom over a scripted backend; holds start after 10 ms.
struct VoiceFixture {
    explicit VoiceFixture(QList<widgets::VoiceInputAction> actions = {}) {
        QGuiApplication::styleHints()->setMousePressAndHoldInterval(10);
        window.resize(400, 800);
        auto* layout = new QVBoxLayout(&window);
        layout->addStretch(1);
        VoiceInputBar::Options options;
        options.backend = &backend;
        options.actions = std::move(actions);
        options.onSend = [this](QString text) -> QCoro::Task<> {
            sent << text;
            co_return;
        };
        options.onSwitchToText = [this] { ++switches; };
        options.idleText = QStringLiteral("长按说话");
        options.recordingText = QStringLiteral("松开即发送");
        options.cancelText = QStringLiteral("松开取消");
        options.actionText = QStringLiteral("上移选择");
        bar = new VoiceInputBar(std::move(options), &window);
        bar->drainDelay = std::chrono::milliseconds(1);
        bar->closingResultWait = std::chrono::milliseconds(20);
        layout->addWidget(bar);
        window.show();
        exits = std::make_unique<QSignalSpy>(bar, &VoiceInputBar::voiceExitFinished);
    }
    ~VoiceFixture() { QGuiApplication::styleHints()->setMousePressAndHoldInterval(-1); }

    QPoint centre() const { return bar->pressArea()->rect().center(); }
    VoiceGestureState gesture() const { return bar->state()->gestureState(); }

    // Presses and waits for the recording to run.
    bool hold() {
        QTest::mousePress(bar->pressArea(), Qt::LeftButton, {}, centre());
        return waitUntil([&] { return gesture() == VoiceGestureState::recording; });
    }
    void moveBy(int dx, int dy) {
        QMouseEvent move(QEvent::MouseMove, centre() + QPoint(dx, dy),
                         bar->pressArea()->mapToGlobal(centre() + QPoint(dx, dy)), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(bar->pressArea(), &move);
    }
    // Releases and waits for the exit to end.
    bool release() {
        const qsizetype before = exits->count();
        QTest::mouseRelease(bar->pressArea(), Qt::LeftButton, {}, centre());
        return waitUntil([&] { return exits->count() > before; });
    }

    ScriptedVoiceBackend backend;
    QWidget window;
    VoiceInputBar* bar = nullptr;
    std::unique_ptr<QSignalSpy> exits;
    QStringList sent;
    int switches = 0;
};

TEST(VoiceInputBarTest, TheTextFormsOfTheStateAndTheUpdate) {
    EXPECT_EQ(widgets::toString(VoiceGestureState::idle), QStringLiteral("VoiceGestureState.idle"));
    EXPECT_EQ(widgets::toString(VoiceGestureState::cancelZone),
              QStringLiteral("VoiceGestureState.cancelZone"));
    EXPECT_EQ((widgets::VoiceInputUpdate{"s", false, "committed", "pending"}.recognizedText()),
              QStringLiteral("pending"));
    EXPECT_EQ((widgets::VoiceInputUpdate{"s", false, "committed", ""}.recognizedText()),
              QStringLiteral("committed"));
}

struct ReleaseCase {
    const char* name;
    QStringList said;
    QList<int> drags;  // vertical offsets, in order
    std::chrono::milliseconds minimumPress;
    QStringList sent;
};

TEST(VoiceInputBarTest, AReleaseSendsTheTrimmedTextOfALongEnoughPressInTheRecordingZone) {
    using std::chrono::milliseconds;
    const QList<ReleaseCase> cases = {
        {"held long enough", {" 你好 "}, {}, milliseconds(0), {"你好"}},
        {"released under 500 ms", {"你好"}, {}, milliseconds(500), {}},
        {"only blanks", {"   "}, {}, milliseconds(0), {}},
        {"a blank update keeps the text", {"你好", "  "}, {}, milliseconds(0), {"你好"}},
        {"dragged down", {"你好"}, {60}, milliseconds(0), {"你好"}},
        {"cancel zone", {"你好"}, {-100}, milliseconds(0), {}},
        {"back from the cancel zone", {"你好"}, {-100, -70}, milliseconds(0), {"你好"}},
        {"action zone without actions", {"你好"}, {-200}, milliseconds(0), {}},
    };
    for (const ReleaseCase& c : cases) {
        SCOPED_TRACE(c.name);
        VoiceFixture f;
        if (c.minimumPress.count() > 0) {
            EXPECT_EQ(f.bar->minimumPress, c.minimumPress) << "the default";
        }
        f.bar->minimumPress = c.minimumPress;
        ASSERT_TRUE(f.hold());
        for (const QString& text : c.said) f.backend.say(text);
        for (int dy : c.drags) f.moveBy(0, dy);
        ASSERT_TRUE(f.release());
        EXPECT_EQ(f.sent, c.sent);
        EXPECT_EQ(f.gesture(), VoiceGestureState::idle);
        EXPECT_EQ(f.bar->overlay(), nullptr);
        EXPECT_TRUE(f.bar->state()->recognizedText().isEmpty());
        EXPECT_EQ(f.backend.calls, (QStringList{"hasPermission", "startAsr", "startCapture",
                                                "stopCapture", "endAsr:current"}));
    }
}

struct ZoneCase {
    int dy;
    VoiceGestureState state;
    QString label;
    QString hint;
    QRgb hintColor;
    QRgb background;
};

TEST(VoiceInputBarTest, DraggingUpChangesTheZoneAtEightyAndOneHundredEightyPixels) {
    const QRgb main = 0xFF438AFF;
    const QList<ZoneCase> cases = {
        {0, VoiceGestureState::recording, "松开即发送", "松开即发送", 0xFFFFFFFF, main},
        {-80, VoiceGestureState::recording, "松开即发送", "松开即发送", 0xFFFFFFFF, main},
        {-81, VoiceGestureState::cancelZone, "松开取消", "松开取消录音", 0xFFFF6B6B, 0xFFFF4D4D},
        {-180, VoiceGestureState::cancelZone, "松开取消", "松开取消录音", 0xFFFF6B6B, 0xFFFF4D4D},
        {-181, VoiceGestureState::actionZone, "上移选择", "选择操作后松开", 0xFFB0B8FF,
         qRgba(0x43, 0x8A, 0xFF, 191)},
        {-40, VoiceGestureState::recording, "松开即发送", "松开即发送", 0xFFFFFFFF, main},
        {120, VoiceGestureState::recording, "松开即发送", "松开即发送", 0xFFFFFFFF, main},
    };
    VoiceFixture f;
    EXPECT_EQ(f.bar->pressArea()->label(), QStringLiteral("长按说话"));
    EXPECT_EQ(f.bar->pressArea()->background(), QColor::fromRgba(0xFFE8E8E8));
    EXPECT_EQ(f.bar->pressArea()->icon(), QStringLiteral("mic_none"));
    ASSERT_TRUE(f.hold());
    for (const ZoneCase& c : cases) {
        SCOPED_TRACE(c.dy);
        f.moveBy(0, c.dy);
        EXPECT_EQ(f.gesture(), c.state);
        EXPECT_EQ(f.bar->pressArea()->label(), c.label);
        EXPECT_EQ(f.bar->pressArea()->background().rgba(), c.background);
        ASSERT_NE(f.bar->overlay(), nullptr);
        EXPECT_EQ(f.bar->overlay()->hintText(), c.hint);
        EXPECT_EQ(f.bar->overlay()->hintColor().rgba(), c.hintColor);
    }
    EXPECT_TRUE(f.release());
}

TEST(VoiceInputBarTest, TheActionUnderThePointerGetsTheTextInTheActionZone) {
    QStringList applied;
    const auto action = [&](QString name) {
        return widgets::VoiceInputAction{name, [&applied, name](QString text) -> QCoro::Task<> {
                                             applied << name + QLatin1Char(':') + text;
                                             co_return;
                                         }};
    };
    VoiceFixture f({action("left"), action("right")});
    f.bar->minimumPress = std::chrono::milliseconds(0);
    ASSERT_TRUE(f.hold());
    f.backend.say(QStringLiteral("记下来"));
    const int right = f.bar->overlay()->geometry().right() - 30;
    f.moveBy(right - f.bar->pressArea()->mapTo(&f.window, f.centre()).x(), -200);
    EXPECT_EQ(f.bar->state()->selectedActionIndex(), 1);
    f.moveBy(0, -100);
    EXPECT_EQ(f.bar->state()->selectedActionIndex(), std::nullopt);
    f.moveBy(-f.bar->pressArea()->mapTo(&f.window, f.centre()).x() + 40, -220);
    EXPECT_EQ(f.bar->state()->selectedActionIndex(), 0);
    ASSERT_TRUE(f.release());
    EXPECT_EQ(applied, QStringList{"left:记下来"});
    EXPECT_TRUE(f.sent.isEmpty());
}

TEST(VoiceInputBarTest, OnlyTheOpenSessionsPartialUpdatesChangeTheText) {
    VoiceFixture f;
    f.bar->minimumPress = std::chrono::milliseconds(0);
    f.backend.closingText = QStringLiteral("closing text");
    ASSERT_TRUE(f.hold());
    f.backend.say(QStringLiteral("old"), {}, QStringLiteral("12345"));
    EXPECT_TRUE(f.bar->state()->recognizedText().isEmpty());
    f.backend.say({}, QStringLiteral("current"));
    EXPECT_EQ(f.bar->state()->recognizedText(), QStringLiteral("current"));
    ASSERT_TRUE(f.release());
    EXPECT_EQ(f.sent, QStringList{"current"}) << "the closing update replaced the text";
}

TEST(VoiceInputBarTest, AReleaseAndACancelInQuickSuccessionRunOneExit) {
    VoiceFixture f;
    f.bar->minimumPress = std::chrono::milliseconds(0);
    f.bar->drainDelay = std::chrono::milliseconds(80);
    ASSERT_TRUE(f.hold());
    f.backend.say(QStringLiteral("一次"));
    QTest::mouseRelease(f.bar->pressArea(), Qt::LeftButton, {}, f.centre());
    // A second press let go before the hold delay cancels, while the first exit drains.
    QTest::mousePress(f.bar->pressArea(), Qt::LeftButton, {}, f.centre());
    QTest::mouseRelease(f.bar->pressArea(), Qt::LeftButton, {}, f.centre());
    ASSERT_TRUE(waitUntil([&] { return !f.sent.isEmpty(); }));
    EXPECT_EQ(f.exits->count(), 1);
    EXPECT_EQ(f.sent, QStringList{"一次"});
    EXPECT_EQ(f.backend.count("stopCapture"), 1);
    EXPECT_EQ(f.backend.count("endAsr:current"), 1);
}

TEST(VoiceInputBarTest, TheRecordingLimitSendsOnlyFromTheRecordingZone) {
    {
        VoiceFixture f;
        f.bar->minimumPress = std::chrono::milliseconds(0);
        f.bar->recordingLimit = std::chrono::milliseconds(30);
        ASSERT_TRUE(f.hold());
        f.backend.say(QStringLiteral("到时间了"));
        ASSERT_TRUE(waitUntil([&] { return f.exits->count() == 1; }));
        EXPECT_EQ(f.sent, QStringList{"到时间了"});
        EXPECT_EQ(f.gesture(), VoiceGestureState::idle);
        EXPECT_EQ(f.bar->overlay(), nullptr);
        ASSERT_TRUE(f.release());
        EXPECT_EQ(f.sent, QStringList{"到时间了"}) << "the release sent a second time";
    }
    {
        VoiceFixture f;
        f.bar->minimumPress = std::chrono::milliseconds(0);
        f.bar->recordingLimit = std::chrono::milliseconds(30);
        ASSERT_TRUE(f.hold());
        f.backend.say(QStringLiteral("留着"));
        f.moveBy(0, -100);
        QTest::qWait(120);
        EXPECT_EQ(f.gesture(), VoiceGestureState::cancelZone);
        EXPECT_EQ(f.backend.count("stopCapture"), 0) << "the limit stopped a cancel-zone hold";
        ASSERT_TRUE(f.release());
        EXPECT_TRUE(f.sent.isEmpty());
        EXPECT_EQ(f.backend.count("stopCapture"), 1);
    }
}

TEST(VoiceInputBarTest, APressWithoutMicrophonePermissionDoesNothing) {
    for (const bool queryFails : {false, true}) {
        SCOPED_TRACE(queryFails ? "query fails" : "refused");
        testing_support::LogCapture log;
        VoiceFixture f;
        f.backend.permission = false;
        f.backend.permissionFails = queryFails;
        QTest::mousePress(f.bar->pressArea(), Qt::LeftButton, {}, f.centre());
        ASSERT_TRUE(waitUntil([&] { return log.contains("no microphone permission"); }));
        f.moveBy(0, -100);
        EXPECT_EQ(f.gesture(), VoiceGestureState::idle);
        EXPECT_EQ(f.bar->overlay(), nullptr);
        EXPECT_EQ(f.backend.calls, QStringList{"hasPermission"});
        EXPECT_TRUE(f.release());
        EXPECT_TRUE(f.sent.isEmpty());
        EXPECT_EQ(f.backend.calls, QStringList{"hasPermission"});
    }
}

TEST(VoiceInputBarTest, AFailingStartEndsTheSessionAndLeavesTheBarIdle) {
    for (const bool captureFails : {false, true}) {
        SCOPED_TRACE(captureFails ? "capture fails" : "session fails");
        testing_support::LogCapture log;
        VoiceFixture f;
        f.backend.startAsrFails = !captureFails;
        f.backend.startCaptureFails = captureFails;
        QTest::mousePress(f.bar->pressArea(), Qt::LeftButton, {}, f.centre());
        ASSERT_TRUE(waitUntil([&] { return f.backend.calls.contains("endAsr:current"); }));
        EXPECT_TRUE(log.contains(QStringLiteral("voice asr start failed: ") +
                                 (captureFails ? "no microphone" : "asr refused")));
        EXPECT_EQ(f.gesture(), VoiceGestureState::idle);
        EXPECT_EQ(f.bar->overlay(), nullptr);
        f.backend.capture("late frame");
        EXPECT_FALSE(f.backend.calls.contains("sendAudioFrame"));
        EXPECT_TRUE(f.release());
        EXPECT_TRUE(f.sent.isEmpty());
    }
}

TEST(VoiceInputBarTest, FramesReachTheOpenSessionUntilTheCaptureBreaks) {
    testing_support::LogCapture log;
    VoiceFixture f;
    ASSERT_TRUE(f.hold());
    f.backend.capture("one");
    f.backend.capture({});
    f.backend.sendFrameFails = true;
    f.backend.capture("lost");
    EXPECT_TRUE(log.contains("voice asr stream failed: frame lost"));
    f.backend.sendFrameFails = false;
    f.backend.capture("two");
    EXPECT_EQ(f.backend.sentFrames, (QList<QByteArray>{"one", "two"}));
    EXPECT_EQ(f.gesture(), VoiceGestureState::recording);

    f.backend.breakCapture(QStringLiteral("device unplugged"));
    EXPECT_TRUE(log.contains("voice capture stream error: device unplugged"));
    f.backend.capture("after");
    EXPECT_EQ(f.backend.sentFrames.size(), 2);
    ASSERT_TRUE(f.release());
    f.backend.capture("after release");
    EXPECT_EQ(f.backend.count("sendAudioFrame"), 3);
}

TEST(VoiceInputBarTest, TheOverlayFloatsAboveTheBarAndLetsTheMouseThrough) {
    VoiceFixture f;
    ASSERT_TRUE(f.hold());
    widgets::VoiceRecordingOverlay* overlay = f.bar->overlay();
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->parentWidget(), &f.window);
    EXPECT_TRUE(overlay->testAttribute(Qt::WA_TransparentForMouseEvents));
    const int barTop = f.bar->pressArea()->mapTo(&f.window, QPoint(0, 0)).y();
    EXPECT_EQ(overlay->geometry().left(), 12);
    EXPECT_EQ(overlay->geometry().width(), f.window.width() - 24);
    EXPECT_EQ(overlay->geometry().bottom() + 1, barTop - 8);
    const int empty = overlay->height();
    f.backend.say(QStringLiteral("第一行的文字"));
    ASSERT_TRUE(waitUntil([&] { return overlay->height() > empty; }));
    EXPECT_EQ(overlay->geometry().bottom() + 1, barTop - 8) << "grown from the bottom";
    ASSERT_TRUE(f.release());
}

TEST(VoiceInputBarTest, TheCancelZoneIsDrawnRedUnderTheDarkPanel) {
    VoiceFixture f;
    ASSERT_TRUE(f.hold());
    f.backend.say(QStringLiteral("这是一段很长的识别文字，").repeated(12));
    f.moveBy(0, -120);
    QImage picture;
    const auto at = [&](QPoint p) {
        return picture.pixelColor((QPointF(p) * picture.devicePixelRatio()).toPoint());
    };
    const QPoint areaLeft = f.bar->pressArea()->mapTo(&f.window, QPoint(24, 19));
    const QRgb red = QColor::fromRgba(0xFFFF4D4D).rgb();
    // The colour animation has settled once the area is red; a loaded machine takes longer.
    QTest::qWait(300);
    waitUntil([&] {
        picture = f.window.grab().toImage();
        return at(areaLeft).rgb() == red;
    });
    const QString dir = QCoreApplication::applicationDirPath() + QStringLiteral("/test-output");
    QDir().mkpath(dir);
    EXPECT_TRUE(picture.save(dir + QStringLiteral("/voice_recording_overlay.png")));
    EXPECT_EQ(at(areaLeft).rgb(), red);
    const QRect panel = f.bar->overlay()->geometry();
    const QColor dark = at(panel.topLeft() + QPoint(8, panel.height() - 8));
    EXPECT_LT(dark.lightness(), 60) << "the panel is not drawn";
    // Four lines of text at most: the panel stays well below the window's top.
    EXPECT_GT(panel.top(), f.window.height() / 2);
    ASSERT_TRUE(f.release());
}

TEST(VoiceInputBarTest, TheKeyboardButtonSwitchesBackToText) {
    VoiceFixture f;
    EXPECT_EQ(f.bar->switchButton()->look().icon, QStringLiteral("keyboard"));
    EXPECT_EQ(f.bar->switchButton()->accessibleName(), QStringLiteral("切回文本输入"));
    QTest::mouseClick(f.bar->switchButton(), Qt::LeftButton);
    EXPECT_EQ(f.switches, 1);
    EXPECT_TRUE(f.backend.calls.isEmpty());
}

TEST(VoiceInputBarTest, ANewBackendIsHeardAndClosingTheBarEndsItsRecording) {
    VoiceFixture f;
    ScriptedVoiceBackend other;
    f.bar->minimumPress = std::chrono::milliseconds(0);
    ASSERT_TRUE(f.hold());
    f.bar->setBackend(&other);
    f.backend.say(QStringLiteral("old backend"));
    EXPECT_TRUE(f.bar->state()->recognizedText().isEmpty());
    other.say(QStringLiteral("new backend"), {}, f.backend.sessionId);
    EXPECT_EQ(f.bar->state()->recognizedText(), QStringLiteral("new backend"));

    delete f.bar;
    EXPECT_TRUE(f.window.findChildren<widgets::VoiceRecordingOverlay*>().isEmpty());
    // The session was opened on the first backend; the shutdown goes to the current one.
    ASSERT_TRUE(waitUntil([&] { return !other.calls.filter("endAsr:").isEmpty(); }));
    EXPECT_EQ(other.count("stopCapture"), 1);
    EXPECT_FALSE(f.backend.calls.contains("dispose"));
}

}  // namespace
