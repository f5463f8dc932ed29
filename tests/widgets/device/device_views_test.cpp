#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QSet>
#include <QSignalSpy>
#include <QTest>

#include "../charts/chart_probe.h"
#include "framework/config/application.h"
#include "framework/core/event/event_bus.h"
#include "framework/core/event/event_type.h"
#include "framework/platform/circular_spinner.h"
#include "models/api/device_api.h"
#include "support/network_fixture.h"
#include "widgets/card/device_card.h"
#include "widgets/device/device_history_widget.h"
#include "widgets/device/device_info_widget.h"
#include "widgets/device/panel/stat_panel.h"
#include "widgets/device/user_device_healthy.h"

namespace {

namespace w = widgets;
namespace m = models;

m::DeviceInfo deviceOf(qint64 type, qint64 cleanStrategy, qint64 reportTime) {
    m::DeviceInfo d;
    d.id = 7;
    d.type = type;
    d.name = QStringLiteral("戒指");
    d.cleanStrategy = cleanStrategy;
    d.reportTime = reportTime;
    d.userName = QStringLiteral("张三");
    return d;
}

QColor textColor(const QLabel* label) { return label->palette().color(QPalette::WindowText); }

TEST(DeviceCardTest, CleanUpReportTimeAndButtonsFollowTheRecord) {
    const struct {
        qint64 type, clean, report;
        const char* cleanText;
        QColor idColor;
        const char* reportText;
        bool connects;
    } cases[] = {
        {1, 0, 0, "手动清理", QColor(0x9E, 0x9E, 0x9E), "无", true},
        {3, 1, 0, "自动清理", QColor(0xFF, 0x98, 0x00), "无", true},
        {2, 2, -5, "未知", QColor(0xF4, 0x43, 0x36), "/", false},
        {4, 0, 0, "手动清理", QColor(0x9E, 0x9E, 0x9E), "无", false},
    };
    for (const auto& c : cases) {
        w::DeviceCard card(
            deviceOf(c.type, c.clean, c.report), [] {}, false);
        const QStringList texts = health_test::labelTexts(&card);
        EXPECT_TRUE(texts.contains(QString::fromUtf8(c.cleanText))) << c.type;
        EXPECT_TRUE(texts.contains("张三")) << "the user's tag shows even without a user id";
        EXPECT_EQ(textColor(card.idLabel()), c.idColor) << c.type;
        EXPECT_EQ(card.reportLabel()->text(), QString::fromUtf8(c.reportText)) << c.type;
        EXPECT_EQ(card.connectButton() != nullptr, c.connects) << c.type;
    }
    EXPECT_EQ(textColor(w::DeviceCard(
                            deviceOf(2, 0, -5), [] {}, false)
                            .reportLabel())
                  .red(),
              0xF4);  // a time long ago is red
}

TEST(DeviceCardTest, ConnectOnlyToastsAndDetailRunsTheCallback) {
    int details = 0;
    w::DeviceCard card(
        deviceOf(1, 0, 0), [&] { ++details; }, true);
    QStringList toasts;
    auto& bus = framework::Application::eventBus();
    const auto handle = bus.on(
        framework::EventType::toast, [&](const QVariant& v) { toasts.append(v.toString()); }, true);
    card.connectButton()->click();
    card.detailButton()->click();
    bus.off(framework::EventType::toast, handle);
    EXPECT_EQ(toasts, QStringList{"请使用手机或安卓Pad连接该设备~"});
    EXPECT_EQ(details, 1);
}

TEST(DeviceCardTest, TabStopsOnlyAtTheButtons) {
    // A stop that shows no focus (the name row's scroller) would leave the keyboard lost
    // between two cards.
    w::DeviceCard card(
        deviceOf(1, 0, 0), [] {}, false);
    QList<QWidget*> stops;
    for (QWidget* child : card.findChildren<QWidget*>()) {
        if ((child->focusPolicy() & Qt::TabFocus) && !child->focusProxy()) stops.append(child);
    }
    const QList<QWidget*> buttons{card.connectButton(), card.detailButton()};
    EXPECT_EQ(QSet<QWidget*>(stops.begin(), stops.end()),
              QSet<QWidget*>(buttons.begin(), buttons.end()));
}

TEST(DeviceInfoWidgetTest, ListsTheRecordTheStepsAndTheLogs) {
    m::DeviceInfo d = deviceOf(1, 0, 0);
    d.logs = QStringLiteral(R"(["绑定 张三","解绑"])");
    // The bound user by id, which every device record carries (its name may be empty).
    d.userId = 12;
    d.userName.clear();
    int details = 0;
    w::DeviceInfoWidget info(d, [&] { ++details; });
    const QStringList lines = info.lines();
    for (const char* text :
         {"ID: 7", "用户: 12", "版本: N/A", "上报时间: /", "1. 解除绑定：未知", "绑定 张三", "解绑",
          "注：如果需要恢复出厂，请连接设备后，谨慎操作！"}) {
        EXPECT_TRUE(lines.contains(QString::fromUtf8(text))) << text;
    }
    info.detailButton()->click();
    EXPECT_EQ(details, 1);
    d.logs = QStringLiteral("not json");
    EXPECT_FALSE(w::DeviceInfoWidget(d, [] {}).lines().isEmpty());  // bad logs show none
}

// The label of the card's line that starts with `prefix`, or none.
const QLabel* infoLine(const w::DeviceInfoWidget& info, const QString& prefix) {
    for (const QLabel* label : info.findChildren<QLabel*>()) {
        if (label->text().startsWith(prefix)) return label;
    }
    return nullptr;
}

TEST(DeviceInfoWidgetTest, TheResetLineWarnsOfAResetAfterTheBinding) {
    const QColor grey(0x9E, 0x9E, 0x9E);
    const struct {
        qint64 bind, reset;
        QColor color;
    } cases[] = {
        {1'700'000'000'000, 0, grey},                                      // never reset
        {1'700'000'000'000, 1'700'000'100'000, QColor(0xF4, 0x43, 0x36)},  // reset after binding
        {1'700'000'100'000, 1'700'000'000'000, QColor(0x4C, 0xAF, 0x50)},  // reset before it
    };
    for (const auto& c : cases) {
        m::DeviceInfo d = deviceOf(1, 0, 0);
        d.bindTime = c.bind;
        d.resetTime = c.reset;
        w::DeviceInfoWidget info(d, [] {});
        const QLabel* reset = infoLine(info, QStringLiteral("2. 恢复出厂："));
        ASSERT_NE(reset, nullptr);
        EXPECT_EQ(textColor(reset), c.color) << c.bind << " " << c.reset;
        for (const char* step : {"1. 解除绑定：", "3. 绑定用户："}) {
            const QLabel* line = infoLine(info, QString::fromUtf8(step));
            ASSERT_NE(line, nullptr) << step;
            EXPECT_EQ(textColor(line), grey) << step;
        }
        const QLabel* heading = infoLine(info, QStringLiteral("请遵循以下操作流程："));
        ASSERT_NE(heading, nullptr);
        EXPECT_EQ(textColor(heading), QColor(0x4C, 0xAF, 0x50, 200));
        const QLabel* note = infoLine(info, QStringLiteral("注："));
        ASSERT_NE(note, nullptr);
        EXPECT_EQ(textColor(note), QColor(0xF4, 0x43, 0x36, 200));
        EXPECT_EQ(note->font().pixelSize(), 12);
    }
}

class DeviceHistoryWidgetTest : public testing_support::NetworkTest {
protected:
    void SetUp() override {
        NetworkTest::SetUp();
        login();
        api = std::make_shared<m::DeviceApi>(dioClient);
    }
    std::shared_ptr<m::DeviceApi> api;
};

TEST_F(DeviceHistoryWidgetTest, FetchesThePeriodsAndReportsTheLastAndEveryChoice) {
    QList<m::DeviceHistory> reported;
    w::DeviceHistoryWidget selector(
        server->database().demoAccountId(), {}, 9,
        [&](const m::DeviceHistory& h) { reported.append(h); }, api);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !reported.isEmpty(); }, 10000));
    ASSERT_EQ(selector.histories().size(), 2);
    EXPECT_EQ(reported.back().deviceName, "演示手环");
    EXPECT_EQ(selector.selector()->currentIndex(), 1);
    EXPECT_TRUE(selector.selector()->currentText().startsWith("演示手环("));
    // Choosing the selected period again reports it again.
    QMetaObject::invokeMethod(selector.selector(), "activated", Q_ARG(int, 1));
    ASSERT_EQ(reported.size(), 2);
    QMetaObject::invokeMethod(selector.selector(), "activated", Q_ARG(int, 0));
    EXPECT_EQ(reported.back().deviceName, "演示戒指");
    EXPECT_EQ(selector.selected()->deviceName, "演示戒指");
}

TEST_F(DeviceHistoryWidgetTest, AUserWithoutPeriodsAndGivenPeriodsNeedNoFetch) {
    int reported = 0;
    w::DeviceHistoryWidget none(
        987654, {}, 0, [&](const m::DeviceHistory&) { ++reported; }, api);
    const qsizetype before = server->requestsTo("/user/queryDeviceHistory/987654").size();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return server->requestsTo("/user/queryDeviceHistory/987654").size() > before; },
        10000));
    QTest::qWait(50);
    EXPECT_EQ(reported, 0);
    EXPECT_EQ(none.selector()->count(), 0);

    m::DeviceHistory given;
    given.deviceName = QStringLiteral("手环");
    w::DeviceHistoryWidget offline(
        1, {given}, 0, [&](const m::DeviceHistory&) { ++reported; }, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return reported == 1; }, 1000));
    EXPECT_EQ(offline.selector()->currentText(), "手环(♾️~♾️)");
}

QStringList headingsOf(const QList<QWidget*>& panels) {
    QStringList headings;
    for (QWidget* panel : panels) {
        const auto* frame = qobject_cast<const w::StatPanelFrame*>(panel);
        headings.append(frame ? frame->heading()->text() : QString());
    }
    return headings;
}

TEST_F(DeviceHistoryWidgetTest, TheHealthSummaryLoadsTheFirstThenTheSelectorsLastBinding) {
    const qint64 user = server->database().demoAccountId();
    const QString path = QStringLiteral("/user/queryDeviceMergeData");
    const qsizetype before = server->requestsTo(path).size();
    w::UserDeviceHealthy summary(user, true, false, {}, api);
    // The panels are made a few at a time after the view.
    ASSERT_TRUE(QTest::qWaitFor([&] { return summary.panels().size() == 15; }, 10000));
    const QStringList row{"睡眠", "步数", "心率", "血氧饱和度", "精神压力"};
    EXPECT_EQ(headingsOf(summary.panels()), row + row + row);
    const QList<QWidget*> panels = summary.panels();
    // No binding given: the first request names no device; the selector then fetches the
    // bindings and reports its last one, which loads again.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return server->requestsTo(path).size() >= before + 2; }, 10000));
    const auto first = server->requestsTo(path)[before].body;
    EXPECT_EQ(first["userId"], user);
    EXPECT_TRUE(first["deviceId"].is_null());
    ASSERT_TRUE(summary.selected());
    EXPECT_EQ(summary.selected()->deviceId, summary.selector()->histories().last().deviceId);
    const auto second = server->requestsTo(path)[before + 1].body;
    EXPECT_EQ(second["deviceId"], summary.selected()->deviceId);
    // Today is the day the view was made; the spans reach back whole weeks from its start.
    const qint64 todayStart = first["startTime"].get<qint64>();
    EXPECT_EQ(first["startTime7"].get<qint64>(), todayStart - 604800000);
    EXPECT_EQ(first["startTime14"].get<qint64>(), todayStart - 1209600000);
    EXPECT_EQ(first["endTime7"], first["endTime"]);
    EXPECT_EQ(summary.requestCount(), 2);
    // The body stays mounted across loads: the panels are the ones it began with.
    QTest::qWait(100);
    EXPECT_EQ(summary.panels(), panels);
    EXPECT_TRUE(summary.findChildren<framework::CircularSpinner*>().isEmpty());

    w::UserDeviceHealthy nobody(0, false, true, {}, api);
    ASSERT_TRUE(QTest::qWaitFor([&] { return nobody.panels().size() == 15; }, 10000));
    EXPECT_EQ(nobody.requestCount(), 0);  // no user: nothing is asked
    EXPECT_EQ(qobject_cast<const w::StatPanelFrame*>(nobody.panels()[2])->figureTexts(),
              (QStringList{"--", "--", "--"}));
}

}  // namespace
