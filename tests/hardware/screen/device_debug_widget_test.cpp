#include "hardware/screen/device_debug_widget.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDialog>
#include <QLabel>
#include <QLoggingCategory>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimeEdit>
#include <QToolButton>

#include "../bluetooth/ring_link_fixture.h"
#include "../widget/device_bind_fixture.h"
#include "framework/core/event/event_type.h"
#include "framework/platform/confirm_dialog.h"
#include "framework/platform/fire_and_forget.h"
#include "framework/widgets/dialogs.h"
#include "hardware/screen/device_auto_config_view.h"
#include "support/log_capture.h"
#include "support/run_task.h"
#include "support/shown_dialog.h"
#include "widgets/charts/month/month_charts.h"

namespace {

using hardware::DeviceDebugWidget;
using hardware::SimulatedBleTransport;
using testing_support::waitUntil;

class DeviceDebugWidgetTest : public testing_support::DeviceBindTest,
                              public hardware_testing::RingLinkFixture {
protected:
    // A screen not yet shown, so not started.
    std::unique_ptr<DeviceDebugWidget> make(qint64 deviceId, bool advanced = true,
                                            bool mini = false, QString protectedMac = {}) {
        auto w = std::make_unique<DeviceDebugWidget>(
            DeviceDebugWidget::Inputs{.macAddress = SimulatedBleTransport::kKnownRing,
                                      .deviceId = deviceId,
                                      .deviceName = "演示戒指"},
            DeviceDebugWidget::Services{.deviceApi = deviceApi,
                                        .sdk = sdk,
                                        .connection = connect,
                                        .bus = bus,
                                        .clock = clock,
                                        .isAdvanced = [advanced] { return advanced; },
                                        .miniScreen = mini,
                                        .protectedMacAddress = std::move(protectedMac)});
        w->resize(1280, 800);
        return w;
    }
    std::unique_ptr<DeviceDebugWidget> open(qint64 deviceId, bool advanced = true,
                                            bool mini = false) {
        auto w = make(deviceId, advanced, mini);
        w->show();
        return w;
    }
    // Runs the reset question and answers it.
    static void resetAndConfirm(DeviceDebugWidget& w) {
        framework::fireAndForget(w.preResetDevice(), "reset");
        framework::ConfirmDialog* asked = nullptr;
        ASSERT_TRUE(waitUntil([&] {
            return (asked = testing_support::shownDialog<framework::ConfirmDialog>()) != nullptr;
        }));
        EXPECT_TRUE(asked->messageLabel()->text().contains("确认恢复(演示戒指)的出厂设置吗？"));
        QTest::mouseClick(asked->confirmButton(), Qt::LeftButton);
        pump();
    }
    // Opens, waits for the start sequence and runs the sync to its end on the manual clock.
    std::unique_ptr<DeviceDebugWidget> synced(qint64 deviceId) {
        auto w = open(deviceId);
        QSignalSpy started(w.get(), &DeviceDebugWidget::started);
        EXPECT_TRUE(waitUntil([&] { return !started.isEmpty(); }));
        pump();
        runUntil([&] { return !w->driver().state().loading; }, 130000);
        return w;
    }
    static QStringList emptyTiles(const DeviceDebugWidget& w) {
        QStringList out;
        for (int i = 0; i < 6; ++i) out << (w.tileEmpty(i) ? "-" : "x");
        return out;
    }
};

TEST_F(DeviceDebugWidgetTest, SyncFillsTopBarAndTilesAndTheClockTicksAloneThenDisconnects) {
    auto w = synced(1);
    EXPECT_TRUE(w->loadingOverlay()->isHidden());
    EXPECT_EQ(w->statusLabel()->text(), "加载完毕");
    EXPECT_EQ(w->batteryLabel()->text(), "86%");
    EXPECT_EQ(w->rangeLabel()->text(), "2026/03/01 - 2026/03/31");
    EXPECT_EQ(emptyTiles(*w), QStringList(6, "x"));
    auto* heart = dynamic_cast<widgets::DwdDeviceHrMonthBarChart*>(w->tileChart(1));
    ASSERT_NE(heart, nullptr);
    EXPECT_EQ(heart->records(), ring().history().staticHeart);
    savePicture(w.get(), "device_debug_widget.png");

    // The device clock moves the one label; the charts keep the list they prepared.
    const QList<models::DwdDeviceStaticHeartData>* prepared = &heart->records();
    const QString shown = w->clockLabel()->text();
    ASSERT_TRUE(shown.startsWith("设备时间: 20"));
    const auto preparations = [&] {
        int n = 0;
        for (int i = 0; i < 6; ++i) {
            if (auto* tile = w->tileChart(i)) n += tile->preparations();
        }
        return n;
    };
    const int afterSync = preparations();
    clock->advance(std::chrono::seconds(2));
    EXPECT_NE(w->clockLabel()->text(), shown);
    EXPECT_EQ(&heart->records(), prepared);
    // A minute of the idle screen: sixty ticks of the clock, no chart prepared again.
    for (int s = 0; s < 58; ++s) clock->advance(std::chrono::seconds(1));
    pump();
    EXPECT_EQ(preparations(), afterSync);
    EXPECT_GT(afterSync, 0);

    // Ending the screen drops the link and frees the bus for the next screen.
    w.reset();
    pump();
    EXPECT_NE(connect.connectionState(), framework::BleLinkState::connected);
    const auto handle =
        bus.on(framework::EventType::bleDeviceNotifyDataDebug, [](const QVariant&) {});
    EXPECT_NE(handle, 0);
    bus.off(framework::EventType::bleDeviceNotifyDataDebug, handle);
}

TEST_F(DeviceDebugWidgetTest, MonthArrowsStepAcrossYearsAndStopBeforeTheFuture) {
    auto w = synced(1);  // today is 2026-03-31, the last day of the shown month
    struct Step {
        bool next;
        const char* range;
        bool hasData;
    };
    const Step steps[] = {
        {false, "2026/02/01 - 2026/02/28", false}, {false, "2026/01/01 - 2026/01/31", false},
        {false, "2025/12/01 - 2025/12/31", false}, {true, "2026/01/01 - 2026/01/31", false},
        {true, "2026/02/01 - 2026/02/28", false},  {true, "2026/03/01 - 2026/03/31", true},
        {true, "2026/04/01 - 2026/04/30", false},  {true, "2026/04/01 - 2026/04/30", false},
    };
    for (const Step& s : steps) {
        w->changeDateRange(s.next);
        EXPECT_EQ(w->rangeLabel()->text(), s.range);
        EXPECT_EQ(emptyTiles(*w), QStringList(6, s.hasData ? "x" : "-")) << s.range;
    }
    // The arrows are the row's buttons.
    auto buttons = w->findChildren<QToolButton*>();
    auto back = std::find_if(buttons.begin(), buttons.end(),
                             [](auto* b) { return b->accessibleName() == "上个月"; });
    ASSERT_NE(back, buttons.end());
    (*back)->click();
    EXPECT_EQ(w->rangeLabel()->text(), "2026/03/01 - 2026/03/31");
}

TEST_F(DeviceDebugWidgetTest, StartWithoutRecordOrWithFailedLookupStillConnects) {
    // Id 0: no lookup, so the start steps run within the first posted call.
    {
        auto w = open(0);
        EXPECT_EQ(w->batteryLabel()->text(), "--%");
        EXPECT_EQ(w->clockLabel()->text(), "设备时间: 未获取");
        EXPECT_EQ(w->statusLabel()->text(), "连接设备中");
        QSignalSpy started(w.get(), &DeviceDebugWidget::started);
        QCoreApplication::sendPostedEvents();
        EXPECT_EQ(started.size(), 1);
    }
    testing_support::LogCapture logs;
    QLoggingCategory::setFilterRules(QStringLiteral("hardware.link.debug=true"));
    auto w = open(999999);  // unknown to the server
    QSignalSpy started(w.get(), &DeviceDebugWidget::started);
    ASSERT_TRUE(waitUntil([&] { return !started.isEmpty(); }));
    QLoggingCategory::setFilterRules({});
    EXPECT_TRUE(logs.contains("(non-fatal)"));
    pump();
    runUntil([&] { return !w->driver().state().loading; }, 130000);
    EXPECT_EQ(w->statusLabel()->text(), "加载完毕");
    EXPECT_EQ(w->driver().state().totalSuccessCount, 9);
}

TEST_F(DeviceDebugWidgetTest, MonthRangeShowsOnlyForAdvancedWideOrMiniLayouts) {
    EXPECT_EQ(open(0, false)->rangeLabel(), nullptr);
    EXPECT_NE(open(0, true)->rangeLabel(), nullptr);
    EXPECT_NE(open(0, false, true)->rangeLabel(), nullptr);
}

TEST_F(DeviceDebugWidgetTest, HeartRateMeasurementShowsTheReadingAndEscStopsIt) {
    auto& shownToasts = RingLinkFixture::toasts;
    {
        auto unlinked = open(0);  // not yet connected
        testing_support::runTask(unlinked->showMeasureDialog(2));
        EXPECT_EQ(shownToasts.takeLast(), "请先连接设备");
    }
    auto w = synced(1);
    testing_support::runTask(w->showMeasureDialog(4));
    EXPECT_EQ(shownToasts.takeLast(), "暂不支持测量");

    QList<QPushButton*> buttons;
    for (auto* b : w->findChildren<QPushButton*>()) {
        if (b->text() == "测量") buttons << b;
    }
    ASSERT_EQ(buttons.size(), 3);  // SpO2, heart rate, HRV
    buttons[1]->click();
    framework::CommonAlertDialog* dialog = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        dialog = testing_support::shownDialog<framework::CommonAlertDialog>();
        return dialog != nullptr;
    }));
    EXPECT_EQ(dialog->windowTitle(), "测量心率");
    auto* value = dialog->findChild<QLabel*>("measureValue");
    ASSERT_NE(value, nullptr);
    ASSERT_TRUE(waitUntil([&] { return value->text() == "当前心率: 72"; }));
    savePicture(dialog, "device_debug_measure.png");

    QPointer<framework::CommonAlertDialog> open(dialog);
    QTest::keyClick(dialog, Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return !open || !open->isVisible(); }));
    pump();
    const QStringList sent = requestsHex();
    const QByteArray stop = sdk.getRealTimeHealthyDatReq(2, false, 30);
    EXPECT_EQ(sent.last(), QString::fromLatin1(stop.toHex(' ')));
    EXPECT_FALSE(w->driver().state().measureRefresh);
}

TEST_F(DeviceDebugWidgetTest, FactoryResetSparesTheProtectedRingAndNeedsTheLink) {
    auto& shownToasts = RingLinkFixture::toasts;
    const QByteArray reset = sdk.resetReq();
    {
        auto w = make(0, true, false, QString(SimulatedBleTransport::kKnownRing).toUpper());
        testing_support::runTask(w->preResetDevice());
        EXPECT_EQ(shownToasts.takeLast(), "该设备禁止清空");
    }
    {
        auto unlinked = make(0);  // never shown, so never connected
        resetAndConfirm(*unlinked);
        EXPECT_EQ(shownToasts.last(), "蓝牙断开,请重新打开页面");
        EXPECT_FALSE(ring().requests().contains(reset));
    }
    auto w = synced(1);
    resetAndConfirm(*w);
    ASSERT_TRUE(waitUntil([&] { return ring().requests().contains(reset); }));
}

// The visible top-level dialog of type T.
template <typename T>
T* openDialog() {
    T* found = nullptr;
    waitUntil([&] { return (found = testing_support::shownDialog<T>()) != nullptr; });
    return found;
}

template <typename T>
T* childWithText(QWidget* parent, const QString& text) {
    for (auto* w : parent->findChildren<T*>()) {
        if (w->text() == text) return w;
    }
    return nullptr;
}

TEST_F(DeviceDebugWidgetTest, CollectionSettingIsCheckedThenSentAndTheToggleAsksBothWays) {
    auto& shownToasts = RingLinkFixture::toasts;
    {
        // Without a link the cleared panel stays clear, and saving it is refused.
        auto unlinked = make(0);
        unlinked->toggleConfig();
        EXPECT_EQ(unlinked->configView()->startLabel()->text(), "");
        EXPECT_EQ(unlinked->configView()->intervalLabel()->text(), "0分钟");
        childWithText<QPushButton>(unlinked->configView(), "保存配置")->click();
        EXPECT_EQ(shownToasts.value(shownToasts.size() - 1), "请检查配置参数是否正确");
        EXPECT_TRUE(ring().requests().isEmpty());
    }
    auto w = synced(1);
    const QString ask =
        QString::fromLatin1(sdk.getAutomaticReq(hardware::AutoMode::autoHeartRate).toHex(' '));
    auto* toggle = childWithText<QPushButton>(w.get(), "采集配置");
    ASSERT_NE(toggle, nullptr);
    toggle->click();
    pump();
    EXPECT_TRUE(w->showsConfig());
    EXPECT_EQ(toggle->text(), "查看数据");
    EXPECT_EQ(requestsHex().count(ask), 1);
    auto* view = w->configView();
    EXPECT_EQ(view->startLabel()->text(), "08:00");  // the simulated ring's setting

    auto pick = [&](const char* button, QTime time) {
        view->findChild<QPushButton*>(button)->click();
        auto* dialog = openDialog<QDialog>();
        ASSERT_NE(dialog, nullptr);
        dialog->findChild<QTimeEdit*>()->setTime(time);
        dialog->accept();
    };
    pick("pickStart", QTime(8, 0));
    pick("pickEnd", QTime(20, 30));
    EXPECT_EQ(view->endLabel()->text(), "20:30");
    childWithText<QRadioButton>(view, "关闭")->click();
    for (auto* day : view->findChildren<QCheckBox*>()) {
        if (day->isChecked()) day->click();  // clears the ring's days
    }
    childWithText<QCheckBox>(view, "周一")->click();
    childWithText<QCheckBox>(view, "周日")->click();
    childWithText<QPushButton>(view, "十分钟")->click();
    EXPECT_EQ(view->intervalLabel()->text(), "10分钟");
    savePicture(w.get(), "device_debug_config.png");
    childWithText<QPushButton>(view, "保存配置")->click();
    pump();
    const QByteArray set = sdk.setAutomaticHRMonitoringReq(
        hardware::OpenWorkMode::close, 10, 8, 0, 20, 30, 1 + 64, hardware::AutoMode::autoHeartRate);
    EXPECT_TRUE(ring().requests().contains(set)) << requestsHex().join('|').toStdString();
    ASSERT_TRUE(waitUntil([&] { return shownToasts.contains("设置成功"); }));

    toggle->click();
    pump();
    EXPECT_FALSE(w->showsConfig());
    EXPECT_EQ(requestsHex().count(ask), 2);
}

TEST(DeviceDebugBattery, GlyphByLevel) {
    const std::pair<int, const char*> cases[] = {
        {-1, "battery_0_bar"}, {0, "battery_0_bar"},  {1, "battery_1_bar"},  {20, "battery_1_bar"},
        {21, "battery_3_bar"}, {40, "battery_3_bar"}, {41, "battery_4_bar"}, {61, "battery_5_bar"},
        {81, "battery_6_bar"}, {90, "battery_6_bar"}, {91, "battery_full"},  {95, "battery_full"},
    };
    for (const auto& [level, name] : cases) {
        EXPECT_EQ(DeviceDebugWidget::batteryIconName(level), name) << level;
    }
}

}  // namespace
