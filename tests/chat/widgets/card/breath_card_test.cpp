// The breath card: its chart's axis rule, the play/pause/stop states, the host's control, the
// ring measurement that starts the exercise, and "下一步"/"上一步" sent once each.
#include "chat/widgets/card/breath_card.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include "chat/support/chat_gateway_test.h"
#include "chat/widgets/card/breathing_controller.h"
#include "framework/core/event/event_type.h"
#include "framework/platform/confirm_dialog.h"
#include "framework/widgets/dialogs.h"
#include "support/shown_dialog.h"
#include "support/toast_recorder.h"
#include "widgets/charts/core/chart_view.h"

namespace {

using chat::BreathCard;
using chat::BreathHeartRateAxis;
using chat::BreathRing;
using framework::Json;

class FakeBreathRing : public BreathRing {
public:
    bool isLocal() const override { return local; }
    std::optional<models::DeviceInfo> boundDevice() const override { return bound; }
    bool routedDeviceConnected() const override { return connected; }
    bool ringConnected() const override { return connected; }
    int syncedCount() const override { return 0; }
    void connectRing(const models::DeviceInfo&) override { ++connects; }
    void setSuspended(bool value) override { suspended = value; }
    void send(Request request) override { sent.append(request); }
    bool isActivityNotification(const QByteArray& frame) const override { return frame[0] == 0x09; }
    std::optional<models::DwdDeviceRealtimeActivityData> activity(const QByteArray& frame,
                                                                  qint64) const override {
        models::DwdDeviceRealtimeActivityData live;
        live.heartRate = quint8(frame[21]);
        return live;
    }

    bool local = true;
    bool connected = true;
    bool suspended = false;
    int connects = 0;
    std::optional<models::DeviceInfo> bound;
    QList<Request> sent;
};

models::BreathMessage breath(qint64 seconds, bool stages = true, bool returnable = true) {
    models::BreathMessage message;
    message.nodeId = 41;
    message.returnable = returnable;
    message.info.seconds = seconds;
    if (stages) {
        for (const auto& [type, length] :
             {std::pair{"inhale", 4}, std::pair{"hold", 7}, std::pair{"exhale", 8}}) {
            models::BreathStageData stage;
            stage.type = QString::fromLatin1(type);
            stage.position = QStringLiteral("nose");
            stage.seconds = length;
            message.info.steps.append(stage);
        }
    }
    return message;
}

QVariant activityFrame(int heartRate, int length = 25) {
    QVariantList bytes;
    for (int i = 0; i < length; ++i) bytes.append(i == 0 ? 0x09 : i == 21 ? heartRate : 0);
    return bytes;
}

template <class T>
T* openDialog() {
    return testing_support::shownDialog<T>();
}

TEST(BreathHeartRateAxisTest, RangesAndStepsFollowTheReadings) {
    struct Case {
        QList<qint64> rates;
        BreathHeartRateAxis axis;
    };
    const Case cases[] = {
        {{72, 80, 76}, {0, 5, 62, 90, 10, 1}},
        {{}, {0, 12, 0, 150, 50, 2.4}},
        {{60, 140}, {0, 4, 40, 160, 40, 1}},
        {{70, 70, 70, 70, 70, 70, 70, 70, 70, 70, 70, 70, 70,
          70, 70, 70, 70, 70, 70, 70, 70, 70, 70, 70, 70},
         {0, 27.5, 60, 80, 10, 5.5}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(chat::breathHeartRateAxis(c.rates), c.axis) << c.rates.size();
    }
}

class BreathCardTest : public chat_testing::ChatGatewayTest {
protected:
    void SetUp() override {
        ChatGatewayTest::SetUp();
        ring = std::make_shared<FakeBreathRing>();
    }
    std::unique_ptr<BreathCard> make(models::BreathMessage message) {
        auto card = std::make_unique<BreathCard>(std::move(message), mgr, ring);
        card->resize(700, 700);
        card->show();
        QTest::qWait(1);  // the first frame
        return card;
    }
    QStringList marks() const {
        QStringList out;
        for (const auto& mark : mgr->marks()) out.append(mark.text);
        return out;
    }

    std::shared_ptr<FakeBreathRing> ring;
    testing_support::ToastRecorder toasts;
};

TEST_F(BreathCardTest, PlayPauseAndStopMoveTheClockAndLeaveMarks) {
    auto card = make(breath(185));
    EXPECT_EQ(card->timeString(), QStringLiteral("03:05"));
    card->play();
    EXPECT_TRUE(card->timerRunning());
    EXPECT_TRUE(card->controller()->isPlaying());
    card->pause();
    EXPECT_TRUE(card->paused());
    EXPECT_TRUE(card->timerRunning());  // the ticks are ignored
    EXPECT_FALSE(card->controller()->isPlaying());
    card->play();
    EXPECT_FALSE(card->paused());
    card->stop();
    EXPECT_FALSE(card->timerRunning());
    EXPECT_EQ(card->remainingSeconds(), 185);
    EXPECT_FALSE(card->controller()->isPlaying());
    card.reset();
    EXPECT_EQ(marks(), QStringList({"init breath", "start breath", "pause breath", "start breath",
                                    "stop breath", "dispose breath"}));
}

TEST_F(BreathCardTest, AHostTakesTheControlsOverAndStartsTheExercise) {
    auto card = make(breath(60));
    ASSERT_TRUE(card->controlRow()->isVisibleTo(card.get()));
    framework::Application::emit(framework::EventType::breathCtrlDisable, QStringLiteral("yes"));
    EXPECT_TRUE(card->controlsEnabled());
    framework::Application::emit(framework::EventType::breathCtrlDisable, true);
    EXPECT_FALSE(card->controlsEnabled());
    EXPECT_FALSE(card->controlRow()->isVisibleTo(card.get()));
    EXPECT_TRUE(card->timerRunning());
    EXPECT_TRUE(card->controller()->isPlaying());
    framework::Application::emit(framework::EventType::breathCtrlDisable, false);
    EXPECT_TRUE(card->controlRow()->isVisibleTo(card.get()));
    EXPECT_TRUE(card->controller()->isPlaying());  // not stopped

    // A second breathing view does not take the event while this one listens.
    auto second = std::make_unique<BreathCard>(breath(60), mgr, ring);
    framework::Application::emit(framework::EventType::breathCtrlDisable, true);
    EXPECT_TRUE(second->controlsEnabled());
}

// The measuring dialog is drawn inside the card's shown window, not framed as a window of its
// own; a press beside its box leaves it open.
TEST_F(BreathCardTest, TheMeasuringDialogIsALayerOfTheCardsWindow) {
    models::DeviceInfo ringRecord;
    ringRecord.type = 1;
    ring->bound = ringRecord;
    auto card = make(breath(60));
    card->startMeasurement();
    QPointer<QWidget> dialog = card->measureDialog();
    ASSERT_TRUE(dialog);
    EXPECT_FALSE(dialog->isWindow());
    EXPECT_EQ(dialog->window(), card->window());
    QTest::mouseClick(dialog, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(dialog && dialog->isVisible());
}

TEST_F(BreathCardTest, TheFirstHeartRateClosesTheMeasuringDialogAndStartsBreathing) {
    models::DeviceInfo ringRecord;
    ringRecord.type = 1;
    ring->bound = ringRecord;
    auto card = make(breath(60));
    EXPECT_EQ(ring->connects, 1);
    EXPECT_TRUE(ring->suspended);
    EXPECT_TRUE(card->heartRateSection()->isVisibleTo(card.get()));

    card->startMeasurement();
    EXPECT_TRUE(card->measuring());
    ASSERT_NE(card->measureDialog(), nullptr);
    EXPECT_EQ(ring->sent, (QList<BreathRing::Request>{BreathRing::Request::stepOn,
                                                      BreathRing::Request::heartRateOn}));
    framework::Application::emit(framework::EventType::bleDeviceNotifyData, activityFrame(72, 20));
    EXPECT_TRUE(card->heartRateSeries().isEmpty());  // too short to read
    framework::Application::emit(framework::EventType::bleDeviceNotifyData, activityFrame(0));
    EXPECT_TRUE(card->heartRateSeries().isEmpty());
    framework::Application::emit(framework::EventType::bleDeviceNotifyData, activityFrame(72));
    EXPECT_EQ(card->measureDialog(), nullptr);
    EXPECT_TRUE(card->controller()->isPlaying());
    ASSERT_EQ(card->heartRateSeries().size(), 1);
    framework::Application::emit(framework::EventType::bleDeviceNotifyData, activityFrame(80));
    EXPECT_EQ(card->heartRateSeries().size(), 2);
    EXPECT_EQ(card->heartRateChart()->data().lines.first().spots.size(), 2);

    card->stop();
    EXPECT_FALSE(card->measuring());
    EXPECT_EQ(card->heartRateSeries().size(), 2);  // kept until the next measurement
    card.reset();
    EXPECT_FALSE(ring->suspended);

    // Without a connected device, or while syncing, nothing starts.
    ring->connected = false;
    auto unlinked = make(breath(60));
    unlinked->startMeasurement();
    EXPECT_EQ(toasts.toasts.last(), QStringLiteral("请先连接设备"));
    EXPECT_FALSE(unlinked->measuring());
    ring->connected = true;
    framework::Application::emit(QStringLiteral("bleSyncProcessNotify"), 3);
    unlinked->startMeasurement();
    EXPECT_EQ(toasts.toasts.last(), QStringLiteral("数据同步中，请稍等"));
}

TEST_F(BreathCardTest, NextAndBackAreSentOnceEach) {
    connectVerified();
    auto card = make(breath(15, false, true));
    EXPECT_FALSE(card->controlRow()->isVisibleTo(card.get()));
    card->next();  // 15 s or less: no question
    ASSERT_TRUE(waitForFrame(11121, 1));
    Json action = body(framesWithCmd(11121).last());
    EXPECT_EQ(action["type"], "trigger_next");
    EXPECT_EQ(action["data"], "41");
    EXPECT_EQ(action["nodeId"], -1);

    framework::KeyedThrottle::reset();
    card->back();
    ASSERT_TRUE(waitForFrame(11121, 2));
    EXPECT_EQ(body(framesWithCmd(11121).last())["type"], "trigger_back");

    // With more time left the question comes first; "结束呼吸" sends one "trigger_next".
    framework::KeyedThrottle::reset();
    auto longer = make(breath(60));
    longer->next();
    auto* question = openDialog<framework::ConfirmDialog>();
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(question->messageLabel()->text(), QStringLiteral("还剩 01:00，确定要结束吗？"));
    QTest::mouseClick(question->confirmButton(), Qt::LeftButton);
    ASSERT_TRUE(waitForFrame(11121, 3));
    QTest::qWait(100);
    EXPECT_EQ(framesWithCmd(11121).size(), 3);
    EXPECT_TRUE(marks().contains(QStringLiteral("next breath")));
}

}  // namespace
