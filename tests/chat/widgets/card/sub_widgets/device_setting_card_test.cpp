// The ring settings card over a scripted ring: the read one kind at a time, the writes with
// their acknowledgements, time-outs and disconnects, and the refusal to write another ring.
#include "chat/widgets/card/sub_widgets/device_setting_card.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QTest>

#include "chat/widgets/card/sub_widgets/card_action_bar.h"
#include "chat/widgets/card/sub_widgets/device_setting_dialog.h"
#include "framework/config/application.h"
#include "framework/core/event/event_type.h"
#include "framework/platform/owner_bound.h"
#include "support/print_to.h"
#include "support/run_task.h"

namespace {

using chat::DeviceSettingCard;
using chat::DeviceSettingMetric;
using Metric = DeviceSettingMetric;
using framework::Json;

constexpr char kReadReply = 0x2B;
constexpr char kWriteAck = 0x2A;

// A ring whose replies the test sends: a read reply carries the interval in byte 1.
class ScriptedRing : public chat::DeviceSettingRing {
public:
    std::optional<models::DeviceInfo> resolveDevice() const override { return resolved; }
    std::optional<models::DeviceInfo> connectedDevice() const override {
        return linkUp ? connected : std::nullopt;
    }
    bool hasCurrentDevice() const override { return connected.has_value(); }
    void connectDevice(const models::DeviceInfo&) override { ++connects; }
    void setSuspended(bool value) override { suspended = value; }
    QString deviceName() const override { return QStringLiteral("指环"); }
    void requestConfig(Metric metric) override { reads.append(metric); }
    void writeConfig(Metric metric, int minutes,
                     const chat::DeviceSettingAutoConfigSnapshot& config) override {
        writes.append({metric, minutes});
        written = config;
    }
    Reply classify(const QByteArray& frame) const override {
        if (frame[0] == kReadReply) return Reply::configRead;
        if (frame[0] == kWriteAck) return Reply::configWritten;
        return Reply::other;
    }
    std::optional<Json> decodeConfig(const QByteArray& frame) const override {
        if (frame.size() < 2) return std::nullopt;
        return Json{{"openWorkModel", "2"},
                    {"heartStartHour", "08"},
                    {"intervalTime", QString::number(quint8(frame[1]))}};
    }
    LinkEvent linkEvent(const QVariant& payload) const override {
        if (payload.toString() == QStringLiteral("connected")) return LinkEvent::connected;
        if (payload.toString() == QStringLiteral("disconnect")) return LinkEvent::disconnected;
        return LinkEvent::other;
    }

    std::optional<models::DeviceInfo> resolved;
    std::optional<models::DeviceInfo> connected;
    bool linkUp = true;
    bool suspended = false;
    int connects = 0;
    QList<Metric> reads;
    QList<QPair<Metric, int>> writes;
    chat::DeviceSettingAutoConfigSnapshot written;
};

models::DeviceInfo ringRecord(const QString& mac = QStringLiteral("AA:BB:CC:DD:EE:01")) {
    models::DeviceInfo device;
    device.type = 1;
    device.macAddress = mac;
    return device;
}

models::DeviceSettingMessage settingMessage(qint64 deviceType, bool editable,
                                            const QStringList& kinds) {
    models::DeviceSettingMessage message;
    message.info.deviceType = deviceType;
    message.info.editable = editable;
    message.info.text = QStringLiteral("戒指设置");
    for (const QString& kind : kinds) message.info.options.append(framework::OptionItem(kind));
    return message;
}

void notify(std::initializer_list<int> bytes) {
    QVariantList list;
    for (int b : bytes) list.append(b);
    framework::Application::emit(framework::EventType::bleDeviceNotifyData, list);
}

class DeviceSettingCardTest : public testing::Test {
protected:
    void SetUp() override {
        ring = std::make_shared<ScriptedRing>();
        ring->resolved = ringRecord();
        ring->connected = ringRecord();
    }
    std::unique_ptr<DeviceSettingCard> make(qint64 deviceType = 1, bool editable = true,
                                            QStringList kinds = {"heart", "oxygen"}) {
        return std::make_unique<DeviceSettingCard>(
            settingMessage(deviceType, editable, kinds), [this] { ++finished; }, ring);
    }
    // Reads every kind with the given intervals.
    void readAll(std::initializer_list<int> minutes) {
        for (int m : minutes) notify({kReadReply, m});
    }
    QCoro::Task<bool> apply(DeviceSettingCard& card) {
        return card.applyDeviceSettingWrites(
            [this](int done, int total) {
                progress.append({done, total});
            },
            [this](const QString& text) { statuses.append(text); });
    }

    std::shared_ptr<ScriptedRing> ring;
    int finished = 0;
    QList<QPair<int, int>> progress;
    QStringList statuses;
};

TEST_F(DeviceSettingCardTest, ReadsOneKindAtATimeAndAgainOnTheNextConnection) {
    auto card = make(1, true, {"heart", "oxygen", "temp", "hrv"});
    EXPECT_TRUE(ring->suspended);
    EXPECT_EQ(ring->reads, QList<Metric>{Metric::heart});
    EXPECT_EQ(card->readStatus(), QStringLiteral("正在读取 心率采集"));
    notify({0x10, 1});  // another reply is ignored
    notify({kReadReply, 30});
    EXPECT_EQ(ring->reads, QList<Metric>({Metric::heart, Metric::oxygen}));
    readAll({15, 60, 10});
    EXPECT_EQ(ring->reads.size(), 4);
    EXPECT_FALSE(card->isReading());
    EXPECT_EQ(card->readStatus(), QStringLiteral("当前配置已读取"));
    QList<std::optional<qint64>> current;
    for (const auto& item : card->model().items) current.append(item.currentMinutes);
    EXPECT_EQ(current, QList<std::optional<qint64>>({30, 15, 60, 10}));
    EXPECT_EQ(card->model().items[0].snapshot->startHour, 8);

    framework::Application::emit(framework::EventType::bleDeviceConnStateChange,
                                 QStringLiteral("connected"));
    EXPECT_EQ(ring->reads.size(), 5);
    EXPECT_TRUE(card->isReading());
    framework::Application::emit(framework::EventType::bleDeviceConnStateChange,
                                 QStringLiteral("disconnect"));
    EXPECT_FALSE(card->isReading());
    EXPECT_EQ(card->readStatus(), QStringLiteral("设备连接已断开"));
}

TEST_F(DeviceSettingCardTest, CardsThatCannotReadSayWhyAndListenToNothing) {
    {
        auto card = make(2);
        EXPECT_FALSE(card->listens());
        EXPECT_TRUE(ring->reads.isEmpty());
    }
    ring->resolved.reset();
    {
        auto card = make(1);
        EXPECT_FALSE(card->listens());
        EXPECT_EQ(card->readStatus(), QStringLiteral("未找到当前连接的戒指设备，无法读取配置"));
    }
    ring->resolved = ringRecord();
    {
        auto card = make(1, true, {"steps"});
        EXPECT_EQ(card->readStatus(), QStringLiteral("没有可读取的配置项"));
        testing_support::runTask(card->handleFooterConfirm());
        EXPECT_EQ(finished, 1);  // no dialog without supported items
    }
    // Not connected: it asks for the connection after the current frame and reads on it.
    ring->linkUp = false;
    auto card = make(1);
    EXPECT_EQ(card->readStatus(), QStringLiteral("正在连接戒指设备..."));
    EXPECT_EQ(ring->connects, 0);
    QTest::qWait(1);
    EXPECT_EQ(ring->connects, 1);
    ring->linkUp = true;
    framework::Application::emit(framework::EventType::bleDeviceConnStateChange,
                                 QStringLiteral("connected"));
    EXPECT_EQ(ring->reads, QList<Metric>{Metric::heart});
}

// The header shows the node's text trimmed, "设备设置" for a blank one, and follows a new message.
TEST_F(DeviceSettingCardTest, TheHeaderShowsTheCardsTitle) {
    const struct {
        const char* text;
        const char* shown;
    } cases[] = {{"  戒指测量设置  ", "戒指测量设置"}, {"   ", "设备设置"}, {"", "设备设置"}};
    for (const auto& c : cases) {
        auto message = settingMessage(1, true, {"heart"});
        message.info.text = QString::fromUtf8(c.text);
        DeviceSettingCard card(message, {}, ring);
        auto* title = card.findChild<QLabel*>(QStringLiteral("deviceSettingTitle"));
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(title->text(), QString::fromUtf8(c.shown)) << c.text;
        message.info.text = QStringLiteral("血氧设置");
        card.setMessage(message);
        EXPECT_EQ(title->text(), QStringLiteral("血氧设置")) << c.text;
    }
}

TEST_F(DeviceSettingCardTest, AReadWithoutAnswerTimesOutAndTheNextOneStarts) {
    auto card = make();
    card->setTimeouts(20, 20);
    ASSERT_TRUE(testing_support::waitUntil([&] { return ring->reads.size() == 2; }));
    EXPECT_EQ(card->readStatus(), QStringLiteral("正在读取 血氧采集"));
}

TEST_F(DeviceSettingCardTest, ChangedIntervalsAreWrittenOneByOneOnTheirAcknowledgements) {
    auto card = make();
    readAll({30, 30});
    card->onSelectTargetMinutes(Metric::heart, 25);  // not a choice
    EXPECT_FALSE(card->model().items[0].targetMinutes);
    card->onSelectTargetMinutes(Metric::heart, 10);
    card->onSelectTargetMinutes(Metric::oxygen, 60);
    EXPECT_TRUE(card->model().items[0].isChanged());

    bool result = false;
    bool done = false;
    framework::bindTo(
        card.get(), apply(*card), [&](bool r) { result = r, done = true; }, "apply");
    EXPECT_EQ(ring->writes, (QList<QPair<Metric, int>>{{Metric::heart, 10}}));
    EXPECT_EQ(ring->written.startHour, 8);  // the read settings are written back
    notify({kWriteAck});
    EXPECT_EQ(ring->writes.size(), 2);
    notify({kWriteAck});
    ASSERT_TRUE(done);
    EXPECT_TRUE(result);
    EXPECT_EQ(progress.first(), qMakePair(0, 2));
    EXPECT_TRUE(progress.contains(qMakePair(1, 2)));
    EXPECT_EQ(progress.last(), qMakePair(2, 2));
    EXPECT_TRUE(statuses.contains(QStringLiteral("正在准备写入 2 项配置")));
    EXPECT_TRUE(statuses.contains(QStringLiteral("心率采集 已写入 (1/2)")));
    EXPECT_EQ(statuses.last(), QStringLiteral("设备配置已写入完成"));
    EXPECT_EQ(card->model().items[0].currentMinutes, 10);
    EXPECT_FALSE(ring->suspended);

    // Nothing left to write.
    statuses.clear();
    EXPECT_TRUE(testing_support::runTask(apply(*card)));
    EXPECT_EQ(statuses, QStringList{QStringLiteral("没有需要写入的配置，直接继续")});
}

TEST_F(DeviceSettingCardTest, WriteRunsEndOnTimeOutDisconnectResetOrAnotherRing) {
    struct Case {
        const char* name;
        std::function<void(DeviceSettingCard&)> during;  // empty: wait for the time-out
        QString status;
        int writes;
    };
    const Case cases[] = {
        {"time-out", {}, QStringLiteral("心率采集 写入超时"), 1},
        {"disconnect",
         [](DeviceSettingCard&) {
             framework::Application::emit(framework::EventType::bleDeviceConnStateChange,
                                          QStringLiteral("disconnect"));
         },
         QStringLiteral("设备连接已断开，写入已中断"), 1},
        {"changed message",
         [](DeviceSettingCard& card) { card.setMessage(settingMessage(1, true, {"heart"})); },
         QStringLiteral("配置流程已重置"), 1},
    };
    for (const Case& c : cases) {
        ring->writes.clear();
        ring->reads.clear();
        statuses.clear();
        auto card = make();
        card->setTimeouts(10'000, 20);
        readAll({30, 30});
        card->onSelectTargetMinutes(Metric::heart, 10);
        card->onSelectTargetMinutes(Metric::oxygen, 10);
        std::optional<bool> result;
        framework::bindTo(
            card.get(), apply(*card), [&](bool r) { result = r; }, "apply");
        if (c.during) c.during(*card);
        ASSERT_TRUE(testing_support::waitUntil([&] { return result.has_value(); })) << c.name;
        EXPECT_FALSE(*result) << c.name;
        EXPECT_TRUE(statuses.contains(c.status)) << c.name;
        QTest::qWait(30);
        EXPECT_EQ(ring->writes.size(), c.writes) << c.name;
        EXPECT_FALSE(card->isWriting()) << c.name;
    }

    // Another ring is connected than the one read: nothing is written.
    ring->connected = ringRecord(QStringLiteral("AA:BB:CC:DD:EE:99"));
    ring->writes.clear();
    statuses.clear();
    auto card = make();
    readAll({30, 30});
    card->onSelectTargetMinutes(Metric::heart, 10);
    EXPECT_FALSE(testing_support::runTask(apply(*card)));
    EXPECT_EQ(statuses, QStringList{QStringLiteral("戒指设备未连接，无法写入配置")});
    EXPECT_EQ(progress.last(), qMakePair(0, 1));
    EXPECT_TRUE(ring->writes.isEmpty());

    // A read-only card writes nothing and goes on.
    statuses.clear();
    auto readOnly = make(1, false);
    EXPECT_TRUE(testing_support::runTask(apply(*readOnly)));
    EXPECT_EQ(statuses, QStringList{QStringLiteral("当前为只读模式，未执行写入")});
}

// By keyboard: a chosen minute keeps the focus through the card's rebuild, and Tab goes from
// the last minute to "完成配置".
TEST_F(DeviceSettingCardTest, TheKeyboardStaysOnAChosenMinuteAndEndsOnTheFooter) {
    auto card = make(2, true);
    card->resize(800, 700);
    card->show();
    card->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(card.get()));
    const auto itemCards = [&] {
        return card->findChildren<chat::device_setting::ConfigItemCard*>();
    };
    ASSERT_EQ(itemCards().size(), 2);
    itemCards()[0]->chips()[1]->setFocus();
    QTest::keyClick(card->windowHandle(), Qt::Key_Space);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return card->model().items.value(0).targetMinutes == std::optional<qint64>(10); }));
    QCoreApplication::processEvents();
    ASSERT_EQ(itemCards().size(), 2);
    EXPECT_EQ(QApplication::focusWidget(), itemCards()[0]->chips()[1]);

    itemCards()[1]->chips().last()->setFocus();
    QTest::keyClick(card->windowHandle(), Qt::Key_Tab);
    auto* footer = qobject_cast<chat::CardActionButton*>(QApplication::focusWidget());
    ASSERT_NE(footer, nullptr);
    EXPECT_EQ(footer->text(), "完成配置");
}

}  // namespace
